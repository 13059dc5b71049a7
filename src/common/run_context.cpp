#include "common/run_context.h"

#include <chrono>
#include <ctime>

namespace letterloom {

std::uint64_t RunContext::NowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string RunContext::TimeOfDay() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[64];
    // %X is the locale's time representation; the window passes its own long format.
    const std::size_t n = std::strftime(text, sizeof text, "%X", &local);
    return std::string(text, n);
}

}  // namespace letterloom
