#pragma once
// A scripted input of swipes across the launch area, left to right and back at changing
// heights, every 0.7 s from `start` to `end` seconds, after the lines of `first`.
#include <sstream>
#include <string>

namespace testing_support {

inline std::string Swipes(double start, double end, const std::string& first = "") {
    std::ostringstream out;
    out << first;
    const double heights[] = {0.35, 0.5, 0.62, 0.42, 0.55, 0.3};
    int i = 0;
    for (double t = start; t < end; t += 0.7, ++i) {
        const double h = heights[i % 6];
        const double x0 = i % 2 ? 0.97 : 0.03, x1 = i % 2 ? 0.03 : 0.97;
        out << t << " down " << x0 << " " << h << "\n";
        for (int k = 1; k <= 30; ++k) out << t + k / 60.0 << " move " << x0 + (x1 - x0) * k / 30 << " " << h << "\n";
        out << t + 31 / 60.0 << " up\n";
    }
    return out.str();
}

}  // namespace testing_support
