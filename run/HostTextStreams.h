/*
 * Adapts host text streams to the engine's line interfaces by forwarding each call; each adapter
 * keeps only a reference, so the stream must outlive it and be opened by the caller.
 */
#pragma once

#include "engine/LineSink.h"
#include "engine/LineSource.h"
#include "host/Rt_ddb.h"

/// The engine's line sinks and sources over the host's design-database text streams.
class THostLineSink final : public engine::ILineSink {
public:
    explicit THostLineSink(Rt_ddb::TTextStream& stream) : stream_(stream) {}
    void WriteLine(std::string_view line) override { stream_.WriteLn(line); }

private:
    Rt_ddb::TTextStream& stream_;
};

class THostLineSource final : public engine::ILineSource {
public:
    explicit THostLineSource(Rt_ddb::TTextStream& stream) : stream_(stream) {}
    bool ReadLine(std::string& line) override { return stream_.ReadLn(line); }

private:
    Rt_ddb::TTextStream& stream_;
};
