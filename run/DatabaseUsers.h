#pragma once

/// The users the run acts as in the design database: it reads as one and creates and deletes
/// documents as the other.
inline constexpr const char* kReadingUser = "admin";
inline constexpr const char* kWritingUser = "Admin";
