#pragma once

#include <string>

namespace dreeve {

/// The name of an HTTP status code, as the platform's HTTP library names it in logs: "OK" for
/// 200, "NotFound" for 404, "InternalServerError" for 500; the decimal number for a code that has
/// no name (418, 599).
std::string HttpStatusName(int status);

}  // namespace dreeve
