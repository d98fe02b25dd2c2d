// The error of a cancelled wait.
#pragma once

#include <exception>
#include <string>

namespace engine {

/// Thrown by a wait whose token was cancelled. `what()` is the full text form: kind, message
/// and origin, for example
/// "OperationCanceled: The operation was canceled. (origin: Delay 2.000 s)".
class OperationCanceled : public std::exception {
 public:
  explicit OperationCanceled(std::string origin = {},
                             std::string message = "The operation was canceled.");
  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& Message() const { return message_; }
  const std::string& Origin() const { return origin_; }
  /// Full text form, same as what().
  const std::string& ToString() const { return text_; }

 private:
  std::string message_;
  std::string origin_;
  std::string text_;
};

}  // namespace engine
