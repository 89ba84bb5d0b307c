#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A named lock that other modules apply and query through the server module (by the lock
/// name before the first "|" of the message text). This system keeps none; derived modules'
/// locks override Execute.
class TLock {
public:
    /// The answer of a lock that does not take requests.
    static constexpr std::uint8_t kNotTaken = 16;

    TLock() = default;
    virtual ~TLock() = default;
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

    /// Carries out `request` with `value` and `flag`; may write `reply` and change State and
    /// Value. Returns the answer that the reply carries; kNotTaken in the base.
    virtual std::uint8_t Execute(std::string_view request, std::string& reply, std::int32_t value,
                                 bool flag);
    /// Takes Name, State and Value of `other`.
    void Assign(const TLock& other);

    /// At most 255 characters.
    std::string Name;
    std::uint8_t State = 0;
    std::int32_t Value = 0;
};
