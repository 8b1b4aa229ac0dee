#pragma once
// An output area that writes down every call, and every warning, in order.
#include <string>
#include <vector>

#include "generator/OutputArea.h"

class RecordingOutput : public TOutputArea {
public:
    std::vector<std::string> calls;  // "clear", "line:<text>", "finish", "warn:<text>"

    void ClearOutput() override { calls.push_back("clear"); }
    void AppendLine(std::string_view line) override { calls.push_back("line:" + std::string(line)); }
    void FinishOutput() override { calls.push_back("finish"); }

    ShowWarningFn Warner() {
        return [this](const std::string& text) { calls.push_back("warn:" + text); };
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& call : calls)
            if (call.rfind("line:", 0) == 0) lines.push_back(call.substr(5));
        return lines;
    }
};
