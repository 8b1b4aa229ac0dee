#pragma once
// Storage for passwords. Every block that held one is overwritten with zeros
// before it goes back to the heap, so a password does not outlive its use in
// freed memory (which a crash dump, the page file or another process reading
// this one could show). Two encodings travel together: cp1251 bytes from the
// draw and UTF-16 to the window and the clipboard.
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Zeros `size` bytes at `data` in a way the compiler cannot leave out, though
// the memory is never read again.
inline void WipeBytes(void* data, std::size_t size) noexcept {
    if (size == 0) return;
#if defined(__GNUC__)
    std::memset(data, 0, size);
    // The memory counts as read by something unknown: the stores stay.
    asm volatile("" : : "r"(data) : "memory");
#else
    auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
#endif
}

// Where the wiping allocator takes its blocks from and gives them back to:
// the heap. Tests put another source here to look at each block as it goes.
struct HeapBlocks {
    static void* Take(std::size_t bytes) { return ::operator new(bytes); }
    static void Give(void* block, std::size_t) noexcept { ::operator delete(block); }
};

// A standard allocator that wipes every block before it frees it.
template <class T, class Blocks = HeapBlocks>
class WipingAllocator {
public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = WipingAllocator<U, Blocks>;
    };

    WipingAllocator() noexcept = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U, Blocks>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Blocks::Take(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        WipeBytes(block, count * sizeof(T));
        Blocks::Give(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const WipingAllocator<U, Blocks>&) const noexcept {
        return true;
    }
};

template <class T, class Blocks = HeapBlocks>
using WipedVector = std::vector<T, WipingAllocator<T, Blocks>>;

// A string on the wiping allocator that also leaves nothing behind where the
// allocator never sees it: a short string lives inside the object itself, and
// a string that shrinks keeps its old characters behind its end. Destruction,
// assignment and Forget wipe those; after an edit that shortens it in place
// (erase, replace, resize) the caller calls WipeBehind with the old size.
template <class Ch, class Blocks = HeapBlocks>
class BasicWipedString : public std::basic_string<Ch, std::char_traits<Ch>, WipingAllocator<Ch, Blocks>> {
    using Base = std::basic_string<Ch, std::char_traits<Ch>, WipingAllocator<Ch, Blocks>>;

public:
    using Base::Base;
    BasicWipedString() noexcept = default;
    explicit BasicWipedString(std::basic_string_view<Ch> text) : Base(text.data(), text.size()) {}
    BasicWipedString(const BasicWipedString& other) : Base(other) {}
    BasicWipedString(BasicWipedString&& other) noexcept : Base(std::move(other)) { other.Forget(); }
    ~BasicWipedString() { Forget(); }

    BasicWipedString& operator=(const BasicWipedString& other) { return Assign(std::basic_string_view<Ch>(other)); }
    BasicWipedString& operator=(BasicWipedString&& other) noexcept {
        if (this != &other) {
            Forget();
            Base::operator=(std::move(other));
            other.Forget();
        }
        return *this;
    }
    BasicWipedString& operator=(std::basic_string_view<Ch> text) { return Assign(text); }

    friend bool operator==(const BasicWipedString& a, std::basic_string_view<Ch> b) noexcept {
        return std::basic_string_view<Ch>(a) == b;
    }

    // Wipes what an in-place shortening left between the end and `oldSize`.
    void WipeBehind(std::size_t oldSize) noexcept {
        if (oldSize > this->size()) WipeBytes(this->data() + this->size() + 1, (oldSize - this->size()) * sizeof(Ch));
    }

    // Empties the string and wipes everything it held, in its block and in itself.
    void Forget() noexcept {
        WipeBytes(this->data(), (this->capacity() + 1) * sizeof(Ch));
        this->clear();
        // Back into the object itself (the block goes, wiped), then that is wiped too:
        // what a short string held there before it grew may still stand behind the capacity.
        try {
            this->shrink_to_fit();
        } catch (...) {  // keeps the wiped block
        }
        WipeBytes(this->data(), (this->capacity() + 1) * sizeof(Ch));
    }

private:
    BasicWipedString& Assign(std::basic_string_view<Ch> text) {
        const std::size_t oldSize = this->size();
        Base::assign(text.data(), text.size());
        WipeBehind(oldSize);
        return *this;
    }
};

using WipedString = BasicWipedString<char>;
using WipedWString = BasicWipedString<wchar_t>;
