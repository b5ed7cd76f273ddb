#pragma once

#include <optional>
#include <string>
#include <utility>

// A value, or why there is none: a reason in a few lower-case words for the
// user, without a full stop, in the style of ShellResult::reason ("the menu
// entry is not a regular file").
template <class T>
class Outcome {
public:
    [[nodiscard]] static Outcome Success(T value) { return Outcome(std::move(value), {}); }
    [[nodiscard]] static Outcome Failure(std::string reason) { return Outcome(std::nullopt, std::move(reason)); }

    explicit operator bool() const { return value_.has_value(); }

    // Only when there is a value.
    [[nodiscard]] const T& operator*() const& { return *value_; }
    [[nodiscard]] T& operator*() & { return *value_; }
    [[nodiscard]] T&& operator*() && { return std::move(*value_); }
    [[nodiscard]] const T* operator->() const { return &*value_; }
    [[nodiscard]] T* operator->() { return &*value_; }

    // Empty when there is a value.
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    Outcome(std::optional<T> value, std::string reason) : value_(std::move(value)), reason_(std::move(reason)) {}

    std::optional<T> value_;
    std::string reason_;
};
