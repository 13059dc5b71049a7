#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace letterloom {

// Runs part(k) for k = 0 .. parts - 1, each on its own thread (the calling thread takes part 0
// and any part no thread could be started for), and returns once all are done. The first
// exception a part throws is thrown again here, after every thread has ended.
template <class Part>
void RunParts(int parts, const Part& part) {
    if (parts <= 1) {
        part(0);
        return;
    }
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(parts));
    auto guarded = [&](int k) {
        try {
            part(k);
        } catch (...) {
            errors[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    int next = 1;
    for (; next < parts; ++next) {
        try {
            threads.emplace_back(guarded, next);
        } catch (const std::system_error&) {
            break;
        }
    }
    guarded(0);
    for (int k = next; k < parts; ++k)
        guarded(k);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
}

// The parts for `items` items when each part should have at least `least` of them: at most
// `workers`, at least 1.
inline int PartsFor(std::size_t items, int workers, std::size_t least) {
    if (workers <= 1 || items < 2 * least)
        return 1;
    const std::size_t most = items / least;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(workers), most));
}

// The first item of part k of `parts` over `items` items.
inline std::size_t PartBegin(std::size_t items, int parts, int k) {
    return items / static_cast<std::size_t>(parts) * static_cast<std::size_t>(k) +
           std::min(items % static_cast<std::size_t>(parts), static_cast<std::size_t>(k));
}

}  // namespace letterloom
