/*
 * The log is a function-local static, made on first call.
 */
#include "run/RunState.h"

engine::TProgressLog& ProgressLog() {
    static engine::TProgressLog log;
    return log;
}

const TVxPartsListParameters* PartsListParameters = nullptr;
