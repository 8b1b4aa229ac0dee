// The suite proves which code it ran: the process is the machine code of
// the flavour its build folder is for, as the running system reports it. A
// 32-bit suite that took a 64-bit program, or ran no i386 code at all,
// fails here.
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Expected {
    std::size_t pointerBytes;
    WORD imageMachine;
    WORD systemArchitecture;  // each flavour runs in a prefix of its own architecture
};

Expected ForThisFlavour() {
    if (std::string_view(VANTREL_FLAVOUR) == "win32")
        return {4, IMAGE_FILE_MACHINE_I386, PROCESSOR_ARCHITECTURE_INTEL};
    return {8, IMAGE_FILE_MACHINE_AMD64, PROCESSOR_ARCHITECTURE_AMD64};
}

TEST(Flavour, TheProcessRunsTheFlavoursMachineCodeInAPrefixOfItsArchitecture) {
    const Expected expected = ForThisFlavour();
    EXPECT_EQ(sizeof(void*), expected.pointerBytes);

    // The image as the loader mapped it.
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->FileHeader.Machine, expected.imageMachine);

    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    EXPECT_EQ(system.wProcessorArchitecture, expected.systemArchitecture);
    BOOL wow64 = TRUE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    EXPECT_FALSE(wow64);
}

}  // namespace
