/*
 * Collects paired timings of the project's code and its floor, each taken in milliseconds by Time,
 * and reports the median of each series with their ratio. Add keeps the two vectors in step, so
 * the run count printed is that of either series.
 */
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

// The project's work and its floor, timed in turns in one process, and their medians.
class SideBySide {
public:
    template <typename Work> static double Time(Work&& work) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Dividing nanoseconds by 1e6 gives milliseconds with a fraction: 12345678 ns gives
        // 12.345678 ms.
        return timer.nsecsElapsed() / 1e6;
    }

    void Add(double projectMs, double floorMs) {
        project_.push_back(projectMs);
        floor_.push_back(floorMs);
    }

    double ProjectMedian() const { return Median(project_); }
    double FloorMedian() const { return Median(floor_); }

    // "label: project 12.345 ms, floor 10.000 ms, ratio 1.23 (N runs)"
    void Print(const QString& label) const {
        const double project = ProjectMedian();
        const double floor = FloorMedian();
        // A zero floor median prints a ratio of 0 instead of dividing by zero.
        std::printf("%-34s project %9.3f ms   floor %9.3f ms   ratio %5.2f   (%zu runs)\n",
                    qPrintable(label), project, floor, floor > 0 ? project / floor : 0.0,
                    project_.size());
        std::fflush(stdout);
    }

private:
    static double Median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        // The argument is taken by value, so sorting leaves the stored series alone. With 1, 2, 3,
        // 4 the result is (2 + 3) / 2 = 2.5; with three values it is the middle one.
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    std::vector<double> project_;
    std::vector<double> floor_;
};
