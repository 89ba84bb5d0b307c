/*
 * The base lock refuses every request: Execute answers kNotTaken and leaves the reply, State and
 * Value untouched.
 */
#include "server/Lock.h"

std::uint8_t TLock::Execute(std::string_view /*request*/, std::string& /*reply*/,
                            std::int32_t /*value*/, bool /*flag*/) {
    return kNotTaken;
}

void TLock::Assign(const TLock& other) {
    Name = other.Name;
    State = other.State;
    Value = other.Value;
}
