// The maker's operation results: a success flag and a message, and the same with a value.
// Failures are reported as results, never as exceptions.
//
// Rules: immutable values; equal when of the same kind with equal fields.
#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>

namespace bh {

class OperationResult {
  public:
    OperationResult(bool success, std::string message)
        : isSuccess_(success), message_(std::move(message)) {}
    static OperationResult Success() { return {true, ""}; }

    bool IsSuccess() const { return isSuccess_; }
    const std::string& Message() const { return message_; }

    // "IsSuccess: True, Message: text"
    std::string ToString() const {
        return fmt::format("{}: {}, {}: {}", "IsSuccess", isSuccess_ ? "True" : "False", "Message",
                           message_);
    }
    bool operator==(const OperationResult& o) const = default;

  private:
    bool isSuccess_;
    std::string message_;
};

template <class T>
class ValueResult : public OperationResult {
  public:
    ValueResult(T result, bool success, std::string message)
        : OperationResult(success, std::move(message)), result_(std::move(result)) {}

    const T& Result() const { return result_; }

    // "OperationResult { IsSuccess = True, Message = , Result = value }"
    std::string ToString() const {
        return fmt::format("OperationResult {{ IsSuccess = {}, Message = {}, Result = {} }}",
                           IsSuccess() ? "True" : "False", Message(), result_);
    }
    bool operator==(const ValueResult& o) const = default;

  private:
    T result_;
};

}  // namespace bh
