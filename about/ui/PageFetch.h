#pragma once
#include <QString>
#include <string>

namespace wm {

// How long the version check waits for the program's page.
inline constexpr int DefaultPageTimeoutMs = 15000;

// The body behind an address, as the bytes came: empty when the address could
// not be opened or answered with an HTTP error, the bytes read so far when the
// transfer broke off or ran out of time. The windows keep painting meanwhile,
// but no user input reaches them, so no other handler runs in the middle.
std::string FetchPageText(const QString& address, int timeoutMs = DefaultPageTimeoutMs);

} // namespace wm
