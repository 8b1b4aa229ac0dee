#pragma once
// Settings-file stores for tests: one in memory that can be made unreadable
// or made to refuse a given write and that notes every access in a journal,
// and one on the local disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "settings/IniFileStore.h"

inline const std::string kTestIniPath = "C:\\Program Files\\Vantrel\\Vantrel.ini";

struct MemoryFile {
    std::optional<std::string> bytes;  // nullopt: no file
    bool readable = true;
    bool outOfMemory = false;  // reading it throws std::bad_alloc, as a file too large to hold does
    int failingUpdate = 0;  // the 1-based update that fails; 0: none
    int reads = 0;
    int updates = 0;  // attempted, failed ones included
    std::vector<std::string>* journal = nullptr;  // receives "read" and "write"
};

class MemoryIniFileStore : public TIniFileStore {
public:
    explicit MemoryIniFileStore(std::shared_ptr<MemoryFile> file) : file_(std::move(file)) {}

    std::string FileName() const override { return kTestIniPath; }

    std::optional<std::string> Read() const override {
        ++file_->reads;
        if (file_->journal) file_->journal->push_back("read");
        if (file_->outOfMemory) throw std::bad_alloc();
        if (!file_->readable) return std::nullopt;
        return file_->bytes;
    }

    bool Update(const std::function<std::string(const std::string&)>& edit) override {
        ++file_->updates;
        if (file_->journal) file_->journal->push_back("write");
        if (file_->outOfMemory) throw std::bad_alloc();
        if (!file_->readable || file_->updates == file_->failingUpdate) return false;
        file_->bytes = edit(file_->bytes.value_or(""));
        return true;
    }

private:
    std::shared_ptr<MemoryFile> file_;
};

class DiskIniFileStore : public TIniFileStore {
public:
    explicit DiskIniFileStore(std::filesystem::path path) : path_(std::move(path)) {}

    std::string FileName() const override { return path_.string(); }

    std::optional<std::string> Read() const override {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Update(const std::function<std::string(const std::string&)>& edit) override {
        const bool exists = std::filesystem::exists(path_);
        const auto current = Read();
        if (exists && !current) return false;
        const std::string bytes = edit(current.value_or(""));
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out.flush());
    }

private:
    std::filesystem::path path_;
};
