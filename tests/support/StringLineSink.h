#pragma once

#include "engine/LineSink.h"

#include <stdexcept>
#include <string>

namespace testing_support {

/// Collects written lines as the document's whole text, each line ended by CR LF.
class StringLineSink : public engine::ILineSink {
public:
    void WriteLine(std::string_view line) override {
        text.append(line);
        text.append("\r\n");
    }
    std::string text;
};

/// Accepts a number of lines, then refuses every further one by throwing.
class FailingLineSink : public StringLineSink {
public:
    explicit FailingLineSink(int accepted) : accepted_(accepted) {}
    void WriteLine(std::string_view line) override {
        if (accepted_-- <= 0) {
            throw std::runtime_error("disk full");
        }
        StringLineSink::WriteLine(line);
    }

private:
    int accepted_;
};

} // namespace testing_support
