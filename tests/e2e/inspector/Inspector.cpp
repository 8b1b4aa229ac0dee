// vantrel_inspector: reads the windows of another process from outside, for
// the end-to-end tests. It runs in the same Wine prefix as the program under
// test, reads one command per line on stdin (UTF-8) and answers each with
// exactly one line of JSON on stdout.
//
//   windows <title>      top-level windows whose caption is exactly <title>
//   toplevel <pid>       every top-level window of a process, in z-order
//   info <hwnd>          one window: class, text, rect, style, state, process
//   tree <hwnd>          every descendant of <hwnd>, parents before children
//   text <hwnd>          the window's full text (WM_GETTEXT)
//   sel <hwnd>           an edit control's selection, first visible line, lines
//   focus <hwnd>         focus, active and capture window of <hwnd>'s thread
//   at <x> <y>           the window at a screen point, as a click there finds it,
//                        and its top-level window
//   clipboard            the clipboard's text, and every format on it: its number, its
//                        name (a standard one's number) and, for a registered one
//                        holding at least four bytes, their value as a DWORD
//   object <hwnd>        the client area's accessible object, as a screen reader reads it,
//                        with its children
//   uia <hwnd>           the window's UI Automation element, read through the system's client
//   spinner <hwnd>       a spinner's element through the system's client: its type,
//                        name, help text, RangeValue and Value
//   send <hwnd> <msg> <wparam> <lparam>   a message to the window, with its answer
//   metrics              screen size and the sizes of title bars and borders
//   launch <show> <exe>  starts <exe> with that show command, returns its pid
//   wait <pid> <ms>      waits for a process to end, returns its exit code
//   kill <pid>           ends a process at once (exit code 1)
//   words <pid> <length> every word of <length> characters 0-9 a-z in the committed,
//                        readable memory of the process, as UTF-16 and as bytes, with
//                        the number of places each is found, and where a UTF-16 one is first
//   quit                 ends the inspector
//
// Window handles are decimal numbers. Every answer has "ok": true or false;
// a failed command carries "error" with a short English reason.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <oleacc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- JSON output ----------------------------------------------------------

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

std::string Quote(const std::wstring& w) {
  std::string out = "\"";
  for (unsigned char c : Utf8(w)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// Builds one JSON object, field by field.
class Obj {
 public:
  Obj& Raw(const char* key, const std::string& json) {
    body_.append(body_.empty() ? "\"" : ",\"").append(key).append("\":").append(json);
    return *this;
  }
  Obj& Num(const char* key, long long v) { return Raw(key, std::to_string(v)); }
  Obj& Bool(const char* key, bool v) { return Raw(key, v ? "true" : "false"); }
  Obj& Str(const char* key, const std::wstring& v) { return Raw(key, Quote(v)); }
  std::string Json() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

std::string Array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

std::string Ok(Obj o) { return o.Bool("ok", true).Json(); }
std::string Fail(const std::wstring& why) { return Obj().Bool("ok", false).Str("error", why).Json(); }

// ---- reading windows --------------------------------------------------------

long long HandleNumber(HWND h) { return static_cast<long long>(reinterpret_cast<uintptr_t>(h)); }

bool ParseNumber(const std::wstring& s, long long& out) {
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  out = std::wcstoll(s.c_str(), &end, 10);
  return end && *end == L'\0';
}

bool ParseWindow(const std::wstring& s, HWND& out) {
  long long v = 0;
  if (!ParseNumber(s, v)) return false;
  out = reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
  return IsWindow(out) != FALSE;
}

constexpr UINT kTimeoutMs = 5000;

// The full text of a window of any process, asked for by message.
std::wstring WindowText(HWND h) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &len)) return {};
  std::wstring buf(size_t(len) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXT, WPARAM(buf.size()), reinterpret_cast<LPARAM>(buf.data()),
                           SMTO_ABORTIFHUNG, kTimeoutMs, &got))
    return {};
  buf.resize(got < len ? size_t(got) : size_t(len));
  return buf;
}

std::wstring ClassName(HWND h) {
  wchar_t buf[256] = {};
  GetClassNameW(h, buf, 256);
  return buf;
}

std::wstring ProcessImage(DWORD pid) {
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!p) return {};
  wchar_t buf[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  if (!QueryFullProcessImageNameW(p, 0, buf, &size)) buf[0] = 0;
  CloseHandle(p);
  return buf;
}

std::string RectJson(const RECT& r) {
  return Obj().Num("left", r.left).Num("top", r.top).Num("right", r.right).Num("bottom", r.bottom).Json();
}

RECT ScreenRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// The client area in screen coordinates.
RECT ClientRect(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// For an icon or bitmap static: whether it holds a picture.
std::string PictureJson(HWND h) {
  if (_wcsicmp(ClassName(h).c_str(), L"Static") != 0) return "null";
  LONG type = GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK;
  UINT msg = type == SS_ICON ? STM_GETICON : type == SS_BITMAP ? STM_GETIMAGE : 0;
  if (!msg) return "null";
  DWORD_PTR image = 0;
  SendMessageTimeoutW(h, msg, type == SS_BITMAP ? IMAGE_BITMAP : 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &image);
  return image ? "true" : "false";
}

// BM_GETCHECK only means something for check boxes and radio buttons.
std::string CheckJson(HWND h) {
  if (_wcsicmp(ClassName(h).c_str(), L"Button") != 0) return "null";
  LONG type = GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
  bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                   type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (!checkable) return "null";
  DWORD_PTR state = 0;
  SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &state);
  return std::to_string(state);
}

// The parent window proper (GetParent gives the owner of a top-level window).
HWND ParentOf(HWND h) {
  HWND p = GetAncestor(h, GA_PARENT);
  return p == GetDesktopWindow() ? nullptr : p;
}

// The window's place in the z-order among its siblings: 0 is the top.
int ZOrder(HWND h) {
  int above = 0;
  for (HWND w = GetWindow(h, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) ++above;
  return above;
}

// The resolution the system gives the window (GetDpiForWindow, Windows 10
// 1607 and Wine; looked up, so the inspector starts where it is missing):
// 96 for a window whose program declares no awareness and is scaled by the
// system, the monitor's for one that scales itself; 0 where unknown.
int WindowDpi(HWND h) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return getDpiForWindow ? static_cast<int>(getDpiForWindow(h)) : 0;
}

// What every answer about one window holds. "xid" is the X window that Wine
// made for a top-level window (0 elsewhere, or not under Wine's X11 driver).
Obj Describe(HWND h) {
  DWORD pid = 0;
  DWORD tid = GetWindowThreadProcessId(h, &pid);
  return Obj()
      .Num("hwnd", HandleNumber(h))
      .Num("parent", HandleNumber(ParentOf(h)))
      .Num("owner", HandleNumber(GetWindow(h, GW_OWNER)))
      .Num("z", ZOrder(h))
      .Num("id", GetDlgCtrlID(h))
      .Str("class", ClassName(h))
      .Str("text", WindowText(h))
      .Raw("rect", RectJson(ScreenRect(h)))
      .Raw("client", RectJson(ClientRect(h)))
      .Num("style", static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)))
      .Num("exstyle", static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)))
      .Bool("visible", IsWindowVisible(h))
      .Bool("enabled", IsWindowEnabled(h))
      .Bool("iconic", IsIconic(h))
      .Bool("zoomed", IsZoomed(h))
      .Num("dpi", WindowDpi(h))
      .Raw("check", CheckJson(h))
      .Raw("picture", PictureJson(h))
      .Num("pid", pid)
      .Num("tid", tid)
      .Num("xid", reinterpret_cast<uintptr_t>(GetPropW(h, L"__wine_x11_whole_window")));
}

// ---- commands ---------------------------------------------------------------

using Args = std::wstring;  // everything after the command word

struct TitleSearch {
  std::wstring title;
  std::vector<std::string> found;
};

BOOL CALLBACK CollectTitled(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<TitleSearch*>(lp);
  wchar_t buf[512] = {};
  GetWindowTextW(h, buf, 512);
  if (s->title == buf) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    s->found.push_back(Describe(h).Str("exe", ProcessImage(pid)).Json());
  }
  return TRUE;
}

std::string CmdWindows(const Args& title) {
  TitleSearch search{title, {}};
  EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
  return Ok(Obj().Raw("windows", Array(search.found)));
}

struct ProcessSearch {
  DWORD pid;
  std::vector<std::string> found;
};

BOOL CALLBACK CollectOfProcess(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<ProcessSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == s->pid) s->found.push_back(Describe(h).Json());
  return TRUE;
}

std::string CmdTopLevel(const Args& a) {
  long long pid = 0;
  if (!ParseNumber(a, pid)) return Fail(L"usage: toplevel <pid>");
  ProcessSearch search{static_cast<DWORD>(pid), {}};
  EnumWindows(CollectOfProcess, reinterpret_cast<LPARAM>(&search));
  return Ok(Obj().Raw("windows", Array(search.found)));
}

std::string CmdInfo(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  return Ok(Describe(h).Str("exe", ProcessImage(pid)));
}

// Parents before children: each level is listed in z-order, then descended.
void CollectTree(HWND parent, std::vector<std::string>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    out.push_back(Describe(c).Json());
    CollectTree(c, out);
  }
}

std::string CmdTree(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  std::vector<std::string> items;
  CollectTree(h, items);
  return Ok(Obj().Raw("children", Array(items)));
}

std::string CmdText(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  return Ok(Obj().Str("text", WindowText(h)));
}

std::string CmdSel(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  DWORD start = 0, end = 0;
  DWORD_PTR first = 0, lines = 0, ignored = 0;
  SendMessageTimeoutW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
                      SMTO_ABORTIFHUNG, kTimeoutMs, &ignored);
  SendMessageTimeoutW(h, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &first);
  SendMessageTimeoutW(h, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &lines);
  return Ok(Obj().Num("start", start).Num("end", end).Num("first_visible", first).Num("lines", lines));
}

std::string CmdFocus(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  GUITHREADINFO gi{};
  gi.cbSize = sizeof gi;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &gi)) return Fail(L"GetGUIThreadInfo failed");
  return Ok(Obj()
                .Num("focus", HandleNumber(gi.hwndFocus))
                .Num("active", HandleNumber(gi.hwndActive))
                .Num("capture", HandleNumber(gi.hwndCapture))
                .Num("caret", HandleNumber(gi.hwndCaret))
                .Num("foreground", HandleNumber(GetForegroundWindow())));
}

std::string CmdAt(const Args& a) {
  POINT point{};
  if (swscanf(a.c_str(), L"%ld %ld", &point.x, &point.y) != 2) return Fail(L"usage: at <x> <y>");
  const HWND h = WindowFromPoint(point);
  return Ok(Obj().Num("hwnd", HandleNumber(h)).Num("root", HandleNumber(GetAncestor(h, GA_ROOT))));
}

std::wstring ClipboardFormatName(UINT format) {
  wchar_t name[256] = {};
  if (GetClipboardFormatNameW(format, name, 256) > 0) return name;
  return std::to_wstring(format);
}

std::string CmdClipboard(const Args&) {
  for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
    if (attempt == 20) return Fail(L"clipboard busy");
    Sleep(50);
  }
  std::wstring text;
  bool has = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      has = true;
      GlobalUnlock(data);
    }
  }
  std::vector<std::string> formats;
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    Obj f = Obj().Num("id", format).Str("name", ClipboardFormatName(format));
    constexpr UINT kFirstRegistered = 0xC000;  // below: standard formats, whose data need not be memory
    HANDLE data = format >= kFirstRegistered ? GetClipboardData(format) : nullptr;
    if (data && GlobalSize(data) >= sizeof(DWORD)) {
      if (auto* p = static_cast<const DWORD*>(GlobalLock(data))) {
        f.Num("dword", *p);
        GlobalUnlock(data);
      }
    }
    formats.push_back(f.Json());
  }
  CloseClipboard();
  return Ok(Obj().Bool("has_text", has).Str("text", text).Raw("formats", Array(formats)));
}

std::string CmdMetrics(const Args&) {
  return Ok(Obj()
                .Num("screen_width", GetSystemMetrics(SM_CXSCREEN))
                .Num("screen_height", GetSystemMetrics(SM_CYSCREEN))
                .Num("virtual_width", GetSystemMetrics(SM_CXVIRTUALSCREEN))
                .Num("virtual_height", GetSystemMetrics(SM_CYVIRTUALSCREEN))
                .Num("caption", GetSystemMetrics(SM_CYCAPTION))
                .Num("button_width", GetSystemMetrics(SM_CXSIZE))
                .Num("button_height", GetSystemMetrics(SM_CYSIZE))
                .Num("fixed_frame_x", GetSystemMetrics(SM_CXFIXEDFRAME))
                .Num("fixed_frame_y", GetSystemMetrics(SM_CYFIXEDFRAME))
                .Num("edge_x", GetSystemMetrics(SM_CXEDGE))
                .Num("edge_y", GetSystemMetrics(SM_CYEDGE)));
}

std::map<DWORD, HANDLE> g_launched;  // processes started by `launch`, by pid

std::string CmdLaunch(const Args& a) {
  size_t space = a.find(L' ');
  long long show = 0;
  if (space == std::wstring::npos || !ParseNumber(a.substr(0, space), show))
    return Fail(L"usage: launch <showcmd> <path>");
  std::wstring exe = a.substr(space + 1);
  std::wstring dir = exe.substr(0, exe.find_last_of(L"\\/") == std::wstring::npos ? 0 : exe.find_last_of(L"\\/"));
  std::wstring cmdline = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = WORD(show);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      dir.empty() ? nullptr : dir.c_str(), &si, &pi))
    return Fail(L"CreateProcess failed, error " + std::to_wstring(GetLastError()));
  CloseHandle(pi.hThread);
  g_launched[pi.dwProcessId] = pi.hProcess;
  return Ok(Obj().Num("pid", pi.dwProcessId));
}

std::string CmdWait(const Args& a) {
  size_t space = a.find(L' ');
  long long pid = 0, ms = 0;
  if (space == std::wstring::npos || !ParseNumber(a.substr(0, space), pid) || !ParseNumber(a.substr(space + 1), ms))
    return Fail(L"usage: wait <pid> <ms>");
  HANDLE p = nullptr;
  auto it = g_launched.find(DWORD(pid));
  if (it != g_launched.end()) p = it->second;
  else p = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!p) return Fail(L"no such process");
  DWORD r = WaitForSingleObject(p, DWORD(ms));
  DWORD code = 0;
  GetExitCodeProcess(p, &code);
  if (it == g_launched.end()) CloseHandle(p);
  if (r == WAIT_TIMEOUT) return Ok(Obj().Bool("exited", false));
  return Ok(Obj().Bool("exited", true).Num("exit_code", code));
}

std::string CmdKill(const Args& a) {
  long long pid = 0;
  if (!ParseNumber(a, pid)) return Fail(L"usage: kill <pid>");
  HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid));
  if (!p) return Fail(L"no such process");
  BOOL done = TerminateProcess(p, 1);
  WaitForSingleObject(p, kTimeoutMs);
  CloseHandle(p);
  return done ? Ok(Obj()) : Fail(L"TerminateProcess failed");
}

// What code a process runs, as the system tells it: the machine its
// program's image is made for, read from the image file's header, whether
// it runs under WoW64 (a 32-bit program on a 64-bit system) and the
// system's own architecture: process <pid>.
const wchar_t* MachineName(WORD machine) {
  switch (machine) {
    case IMAGE_FILE_MACHINE_I386: return L"i386";
    case IMAGE_FILE_MACHINE_AMD64: return L"amd64";
    default: return L"other";
  }
}

const wchar_t* ArchitectureName(WORD architecture) {
  switch (architecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return L"x86";
    case PROCESSOR_ARCHITECTURE_AMD64: return L"amd64";
    default: return L"other";
  }
}

bool ImageMachine(const wchar_t* path, WORD& machine) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  IMAGE_DOS_HEADER dos{};
  IMAGE_FILE_HEADER header{};
  DWORD signature = 0, got = 0;
  bool read = ReadFile(file, &dos, sizeof dos, &got, nullptr) && got == sizeof dos &&
              dos.e_magic == IMAGE_DOS_SIGNATURE && SetFilePointer(file, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
              ReadFile(file, &signature, sizeof signature, &got, nullptr) && got == sizeof signature &&
              signature == IMAGE_NT_SIGNATURE && ReadFile(file, &header, sizeof header, &got, nullptr) &&
              got == sizeof header;
  CloseHandle(file);
  machine = header.Machine;
  return read;
}

std::string CmdProcess(const Args& a) {
  long long pid = 0;
  if (!ParseNumber(a, pid)) return Fail(L"usage: process <pid>");
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!p) return Fail(L"no such process");
  wchar_t path[MAX_PATH * 2];
  DWORD size = DWORD(std::size(path));
  BOOL wow64 = FALSE;
  bool named = QueryFullProcessImageNameW(p, 0, path, &size);
  bool asked = IsWow64Process(p, &wow64);
  CloseHandle(p);
  WORD machine = 0;
  if (!named || !ImageMachine(path, machine)) return Fail(L"the process's image cannot be read");
  if (!asked) return Fail(L"IsWow64Process failed");
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  return Ok(Obj()
                .Str("image", path)
                .Str("machine", MachineName(machine))
                .Bool("wow64", wow64)
                .Str("system", ArchitectureName(system.wProcessorArchitecture)));
}

// Sends a message to another process's window, as Windows itself would
// (the end of a session, a restore from the taskbar): send <hwnd> <msg> <wparam> <lparam>.
std::string CmdSend(const Args& a) {
  long long values[4] = {};
  size_t from = 0;
  for (long long& v : values) {
    size_t space = a.find(L' ', from);
    if (!ParseNumber(a.substr(from, space == std::wstring::npos ? std::wstring::npos : space - from), v))
      return Fail(L"usage: send <hwnd> <msg> <wparam> <lparam>");
    from = space == std::wstring::npos ? a.size() : space + 1;
  }
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(reinterpret_cast<HWND>(static_cast<INT_PTR>(values[0])), UINT(values[1]),
                           WPARAM(values[2]), LPARAM(values[3]), SMTO_ABORTIFHUNG, kTimeoutMs, &result))
    return Fail(L"SendMessageTimeout failed, error " + std::to_wstring(GetLastError()));
  return Ok(Obj().Num("result", static_cast<long long>(result)));
}

// What a screen reader reads of one accessible object (or of its simple
// child `child`): name, role, state, value, default action, help and
// location on the screen; null for a text that the object does not have.
VARIANT ChildId(long child) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = child;
  return v;
}

std::string TextJson(HRESULT result, BSTR text) {
  std::string json = SUCCEEDED(result) && text ? Quote(std::wstring(text, SysStringLen(text))) : "null";
  SysFreeString(text);
  return json;
}

Obj DescribeAccessible(IAccessible* object, long child) {
  Obj o;
  BSTR text = nullptr;
  HRESULT result = object->get_accName(ChildId(child), &text);
  o.Raw("name", TextJson(result, text));
  text = nullptr;
  result = object->get_accValue(ChildId(child), &text);
  o.Raw("value", TextJson(result, text));
  text = nullptr;
  result = object->get_accDefaultAction(ChildId(child), &text);
  o.Raw("default_action", TextJson(result, text));
  text = nullptr;
  result = object->get_accHelp(ChildId(child), &text);
  o.Raw("help", TextJson(result, text));
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accRole(ChildId(child), &v)) && v.vt == VT_I4) o.Num("role", v.lVal);
  VariantClear(&v);
  if (SUCCEEDED(object->get_accState(ChildId(child), &v)) && v.vt == VT_I4) o.Num("state", v.lVal);
  VariantClear(&v);
  long left = 0, top = 0, width = 0, height = 0;
  if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, ChildId(child))))
    o.Raw("location", RectJson(RECT{left, top, left + width, top + height}));
  return o;
}

// The children in the order AccessibleChildren gives them, which is the
// order of object navigation: a simple child by its number, a child with an
// object of its own (a child window) by its window.
std::string ChildrenJson(IAccessible* object) {
  long count = 0;
  if (FAILED(object->get_accChildCount(&count)) || count <= 0) return "[]";
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return "[]";
  std::vector<std::string> items;
  for (long i = 0; i < got; ++i) {
    VARIANT& c = children[size_t(i)];
    if (c.vt == VT_I4) {
      items.push_back(DescribeAccessible(object, c.lVal).Num("child", c.lVal).Json());
    } else if (c.vt == VT_DISPATCH && c.pdispVal) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner)))) {
        HWND window = nullptr;
        WindowFromAccessibleObject(inner, &window);
        items.push_back(DescribeAccessible(inner, CHILDID_SELF).Num("hwnd", HandleNumber(window)).Json());
        inner->Release();
      }
    }
    VariantClear(&c);
  }
  return Array(items);
}

// A screen reader's first question to a window: WM_GETOBJECT for its client
// area (OBJID_CLIENT). "result" is the raw answer: a reference to an object of
// the window's own (positive), the error of making one (negative), or 0 where
// the window leaves its description to the system. A reference is taken up
// again, so that the program does not keep it. Then the client area's object
// as AccessibleObjectFromWindow gives it to a screen reader (the window's own
// or the system's) is read: name, role, state, value, default action, and
// its children with theirs.
std::string CmdObject(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(h, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)),
                           SMTO_ABORTIFHUNG, kTimeoutMs, &result))
    return Fail(L"SendMessageTimeout failed, error " + std::to_wstring(GetLastError()));
  const auto answer = static_cast<LRESULT>(result);
  IAccessible* object = nullptr;
  if (answer > 0 && SUCCEEDED(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object))))
    object->Release();
  object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                   reinterpret_cast<void**>(&object));
  if (FAILED(found) || !object)
    return Ok(Obj().Num("result", static_cast<long long>(answer)).Num("found", found));
  Obj o = DescribeAccessible(object, CHILDID_SELF);
  o.Num("result", static_cast<long long>(answer)).Raw("children", ChildrenJson(object));
  object->Release();
  return Ok(o);
}

// ---- UI Automation ----------------------------------------------------------

// A property a client reads, by its UI Automation id.
struct UiaProperty {
  const char* key;
  int id;
};
// What `uia` reads of an element.
constexpr UiaProperty kUiaProperties[] = {
    {"runtime_id", 30000},          {"control_type", 30003},
    {"name", 30005},                {"has_keyboard_focus", 30008},
    {"is_keyboard_focusable", 30009}, {"value", 30045},
};
// What `spinner` reads: a count field's name, hint, value and range.
constexpr UiaProperty kSpinnerProperties[] = {
    {"control_type", 30003},       {"name", 30005},
    {"help_text", 30013},          {"value", 30045},
    {"range_value", 30047},        {"range_read_only", 30048},
    {"range_minimum", 30049},      {"range_maximum", 30050},
    {"range_large_change", 30051}, {"range_small_change", 30052},
};

// How long a read through UI Automation may take before it counts as hung;
// below the harness's own patience with an answer, so that the hang is told.
constexpr DWORD kUiaTimeoutMs = 20000;

std::string HexResult(HRESULT result) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lx", static_cast<unsigned long>(result));
  return buf;
}

// The client entry points of uiautomationcore.dll, looked up at run time:
// the import libraries at hand lack them.
struct UiaClient {
  using NodeFromHandle = HRESULT WINAPI(HWND, void**);
  using GetPropertyValue = HRESULT WINAPI(void*, int, VARIANT*);
  using NodeRelease = BOOL WINAPI(void*);
  using GetReservedNotSupportedValue = HRESULT WINAPI(IUnknown**);

  NodeFromHandle* nodeFromHandle = nullptr;
  GetPropertyValue* getPropertyValue = nullptr;
  NodeRelease* nodeRelease = nullptr;
  IUnknown* notSupported = nullptr;

  bool Load() {
    const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core) return false;
    const auto entry = [core](const char* name) { return reinterpret_cast<void*>(GetProcAddress(core, name)); };
    nodeFromHandle = reinterpret_cast<NodeFromHandle*>(entry("UiaNodeFromHandle"));
    getPropertyValue = reinterpret_cast<GetPropertyValue*>(entry("UiaGetPropertyValue"));
    nodeRelease = reinterpret_cast<NodeRelease*>(entry("UiaNodeRelease"));
    auto* reserved = reinterpret_cast<GetReservedNotSupportedValue*>(entry("UiaGetReservedNotSupportedValue"));
    if (reserved) reserved(&notSupported);
    return nodeFromHandle && getPropertyValue && nodeRelease;
  }
};

std::string NumberJson(double number) {
  if (number != number) return "\"NaN\"";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", number);
  return buf;
}

// One property as JSON: null where the element has no value for it (empty,
// or the reserved value UI Automation gives for "not supported"); nothing
// for a type this reader does not expect, so that the caller fails loudly.
bool UiaValueJson(const VARIANT& v, IUnknown* notSupported, std::string& json) {
  switch (v.vt) {
    case VT_EMPTY: json = "null"; return true;
    case VT_UNKNOWN:
      if (v.punkVal != notSupported) return false;
      json = "null";
      return true;
    case VT_I4: json = std::to_string(v.lVal); return true;
    case VT_R8: json = NumberJson(v.dblVal); return true;
    case VT_BOOL: json = v.boolVal ? "true" : "false"; return true;
    case VT_BSTR: json = Quote(v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L""); return true;
    case VT_ARRAY | VT_I4: {
      LONG low = 0, high = -1;
      SafeArrayGetLBound(v.parray, 1, &low);
      SafeArrayGetUBound(v.parray, 1, &high);
      std::vector<std::string> parts;
      for (LONG i = low; i <= high; ++i) {
        int part = 0;
        SafeArrayGetElement(v.parray, &i, &part);
        parts.push_back(std::to_string(part));
      }
      json = Array(parts);
      return true;
    }
  }
  return false;
}

// A read that never came back: it keeps its thread and its answer's memory
// to itself, and no other read starts while it lasts.
HANDLE g_hungUiaRead = nullptr;

// Runs `read` on a thread of its own in the multithreaded apartment, as a
// screen reader calls, within kUiaTimeoutMs; no other read starts while one
// that never came back lasts.
std::string OnUiaThread(std::string (*read)(HWND), HWND window) {
  if (g_hungUiaRead) {
    if (WaitForSingleObject(g_hungUiaRead, 0) == WAIT_TIMEOUT)
      return Fail(L"an earlier UI Automation read has not come back");
    CloseHandle(g_hungUiaRead);
    g_hungUiaRead = nullptr;
  }
  struct Job {
    std::string (*read)(HWND);
    HWND window;
    std::string answer;
    static DWORD WINAPI Run(void* self) {
      auto* job = static_cast<Job*>(self);
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      job->answer = job->read(job->window);
      CoUninitialize();
      return 0;
    }
  };
  auto* job = new Job{read, window, {}};
  const HANDLE thread = CreateThread(nullptr, 0, &Job::Run, job, 0, nullptr);
  if (!thread) {
    delete job;
    return Fail(L"CreateThread failed");
  }
  if (WaitForSingleObject(thread, kUiaTimeoutMs) == WAIT_TIMEOUT) {
    g_hungUiaRead = thread;  // `job` stays with it
    return Fail(L"UI Automation gave no answer within " + std::to_wstring(kUiaTimeoutMs) + L" ms");
  }
  CloseHandle(thread);
  std::string answer = std::move(job->answer);
  delete job;
  return answer;
}

// The element of one window as a UI Automation client reads it: a node from
// the handle, then each property. Each value goes under its key; one that UI
// Automation does not answer goes under "failed" with the error instead.
std::string ReadProperties(HWND window, std::span<const UiaProperty> properties) {
  UiaClient uia;
  if (!uia.Load()) return Fail(L"uiautomationcore.dll has no client");
  void* node = nullptr;
  const HRESULT found = uia.nodeFromHandle(window, &node);
  if (FAILED(found) || !node) return Fail(L"UiaNodeFromHandle failed, " + Wide(HexResult(found)));
  Obj o;
  Obj failed;
  std::wstring unexpected;
  for (const auto& property : properties) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT result = uia.getPropertyValue(node, property.id, &v);
    std::string json;
    if (FAILED(result))
      failed.Str(property.key, Wide(HexResult(result)));
    else if (UiaValueJson(v, uia.notSupported, json))
      o.Raw(property.key, json);
    else
      unexpected = L"property " + std::to_wstring(property.id) + L" came as type " + std::to_wstring(v.vt);
    VariantClear(&v);
    if (!unexpected.empty()) break;
  }
  uia.nodeRelease(node);
  return unexpected.empty() ? Ok(o.Raw("failed", failed.Json())) : Fail(unexpected);
}

std::string ReadElement(HWND window) { return ReadProperties(window, kUiaProperties); }
std::string ReadSpinner(HWND window) { return ReadProperties(window, kSpinnerProperties); }

std::string CmdUia(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  return OnUiaThread(ReadElement, h);
}

std::string CmdSpinner(const Args& a) {
  HWND h;
  if (!ParseWindow(a, h)) return Fail(L"no such window");
  return OnUiaThread(ReadSpinner, h);
}

// ---- memory scan ------------------------------------------------------------

bool IsWordCharacter(unsigned c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Counts the words of exactly `length` characters 0-9 and a-z found in the
// runs of such characters, in UTF-16 (two-byte aligned) or in single bytes.
void FindWords(const unsigned char* data, size_t size, size_t length, bool image, uintptr_t base,
               std::map<std::string, std::map<std::wstring, long long>>& words) {
  for (size_t start = 0, run = 0, i = 0; i <= size; ++i) {
    if (i < size && IsWordCharacter(data[i])) {
      if (run++ == 0) start = i;
      continue;
    }
    if (run == length) ++words["cp1251"][std::wstring(data + start, data + start + run)];
    run = 0;
  }
  for (size_t start = 0, run = 0, i = 0; i + 1 <= size; i += 2) {
    const bool word = i + 1 < size && data[i + 1] == 0 && IsWordCharacter(data[i]);
    if (word) {
      if (run++ == 0) start = i;
      continue;
    }
    if (run == length) {
      std::wstring w;
      for (size_t k = 0; k < run; ++k) w += wchar_t(data[start + 2 * k]);
      ++words["utf16"][w];
      ++words[image ? "utf16 in images" : "utf16 elsewhere"][w];
      words["utf16 first address"].emplace(w, static_cast<long long>(base + start));
    }
    run = 0;
  }
}

// words <pid> <length>: reads every committed, readable region of the process
// from outside and returns each word of `length` characters 0-9 a-z found in
// it, with the number of places, as UTF-16 and as single bytes (cp1251).
std::string CmdWords(const Args& a) {
  const size_t space = a.find(L' ');
  long long pid = 0, length = 0;
  if (space == std::wstring::npos || !ParseNumber(a.substr(0, space), pid) ||
      !ParseNumber(a.substr(space + 1), length) || length < 8)
    return Fail(L"usage: words <pid> <length of at least 8>");
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, DWORD(pid));
  if (!process) return Fail(L"cannot open the process, error " + std::to_wstring(GetLastError()));
  std::map<std::string, std::map<std::wstring, long long>> words{{"utf16", {}}, {"cp1251", {}}};
  long long regions = 0, bytesRead = 0, unread = 0;
  std::vector<unsigned char> buffer;
  MEMORY_BASIC_INFORMATION info;
  for (uintptr_t at = 0; VirtualQueryEx(process, reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info;) {
    const uintptr_t next = uintptr_t(info.BaseAddress) + info.RegionSize;
    const bool readable = info.State == MEM_COMMIT && !(info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) &&
                          (info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY));
    if (readable) {
      ++regions;
      buffer.resize(info.RegionSize);
      SIZE_T read = 0;
      if (!ReadProcessMemory(process, info.BaseAddress, buffer.data(), info.RegionSize, &read)) read = 0;
      if (read < info.RegionSize) ++unread;
      bytesRead += static_cast<long long>(read);
      FindWords(buffer.data(), read, size_t(length), info.Type == MEM_IMAGE, uintptr_t(info.BaseAddress), words);
    }
    if (next <= at) break;
    at = next;
  }
  CloseHandle(process);
  Obj found;
  for (const auto& [encoding, counts] : words) {
    Obj list;
    for (const auto& [word, count] : counts) list.Num(Utf8(word).c_str(), count);
    found.Raw(encoding.c_str(), list.Json());
  }
  return Ok(Obj().Raw("words", found.Json()).Num("regions", regions).Num("bytes", bytesRead).Num("unread", unread));
}

struct Command {
  const wchar_t* name;
  std::string (*run)(const Args&);
};

const Command kCommands[] = {
    {L"windows", CmdWindows}, {L"info", CmdInfo},           {L"tree", CmdTree},
    {L"text", CmdText},       {L"sel", CmdSel},             {L"focus", CmdFocus},
    {L"clipboard", CmdClipboard}, {L"metrics", CmdMetrics}, {L"launch", CmdLaunch},
    {L"wait", CmdWait},       {L"kill", CmdKill},           {L"send", CmdSend},
    {L"object", CmdObject},   {L"at", CmdAt},               {L"uia", CmdUia},
    {L"spinner", CmdSpinner}, {L"process", CmdProcess},   {L"toplevel", CmdTopLevel},
    {L"words", CmdWords},
};

// ---- the loop ---------------------------------------------------------------

void WriteLine(const std::string& json) {
  static HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::string line = json + "\n";
  DWORD written = 0;
  WriteFile(out, line.data(), DWORD(line.size()), &written, nullptr);
  FlushFileBuffers(out);
}

// One line of stdin without its line break; false at end of input.
bool ReadLine(std::string& line) {
  static HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  static std::string pending;
  for (;;) {
    size_t nl = pending.find('\n');
    if (nl != std::string::npos) {
      line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    char buf[4096];
    DWORD got = 0;
    if (!ReadFile(in, buf, sizeof buf, &got, nullptr) || got == 0) return false;
    pending.append(buf, got);
  }
}

}  // namespace

int main() {
  // Aware of the screen's resolution, the inspector is told where windows
  // lie on the screen in its pixels, as the X server and xdotool see them,
  // also where the system scales a program that is not aware (Wine 10).
  SetProcessDPIAware();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // for the objects that `object` takes up
  std::string raw;
  while (ReadLine(raw)) {
    std::wstring line = Wide(raw);
    size_t space = line.find(L' ');
    std::wstring word = line.substr(0, space);
    Args args;
    if (space != std::wstring::npos) args = line.substr(space + 1);
    if (word == L"quit") {
      WriteLine(Ok(Obj()));
      break;
    }
    std::string answer = Fail(L"unknown command: " + word);
    for (const Command& c : kCommands)
      if (word == c.name) answer = c.run(args);
    WriteLine(answer);
  }
  for (auto& [pid, handle] : g_launched) CloseHandle(handle);
  return 0;
}
