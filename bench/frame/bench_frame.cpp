// bench_frame.cpp -- bench-frame: the headless runner's CPU time per frame beside a memset of
// the bytes a 320x200 frame writes
//
//   bench-frame [--rounds N] WALK_SCRIPT PICTURE RUNNER [RUNNER ...]
//
// The long walk is WALK_SCRIPT with its body (from the first batch after the title is
// dismissed up to the right-button press that ends it) played 50 times. Each RUNNER (a
// mazewalk-headless, say of another tree beside this one) plays it with no outputs, in a
// folder of its own holding PICTURE as image.mur; its CPU time (user and system, from wait4)
// is divided by the presentations of the walk. The floor is the CPU time of one memset per
// row of the view window, twice per frame (the window clear, then walls over the whole
// window): 2 x 137 rows of 257 bytes into a 320x200 page, timed both through the C library and
// as the compiler inlines it. Each round times the floors and every runner once, one after the
// other; the figures are medians over the rounds with their range. The script's coordinates
// are those of the 320x200 screen: give it the runner of a 320x200 build.
// Pin it to one idle core (taskset -c N): the runners inherit the pinning. A report, never a
// pass or fail.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int BODY_REPEATS = 50;
constexpr int PAGE_W = 320, PAGE_H = 200;
constexpr int WINDOW_X = 32, WINDOW_Y = 32, WINDOW_W = 257, WINDOW_H = 137;

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "bench-frame: %s\n", message.c_str());
    std::exit(1);
}

// The walk's lines in three parts: up to the title's dismissal, the body, and its end.
std::string long_walk(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    auto word = [](const std::string &line) {
        std::istringstream s(line);
        std::string w;
        s >> w;
        return w;
    };
    size_t body = 0, end = 0;
    for (size_t i = 0; i < lines.size(); i++)
        if (word(lines[i]) == "lup") {
            while (i < lines.size() && word(lines[i]) != "frame") i++;
            body = i + 1;
            break;
        }
    for (end = body; end < lines.size() && word(lines[end]) != "rdown"; end++) {
    }
    if (body == 0 || body >= end || end == lines.size())
        fail(path + ": no walk between an lup and an rdown");
    std::string text;
    for (size_t i = 0; i < body; i++) text += lines[i] + "\n";
    for (int r = 0; r < BODY_REPEATS; r++)
        for (size_t i = body; i < end; i++) text += lines[i] + "\n";
    for (size_t i = end; i < lines.size(); i++) text += lines[i] + "\n";
    return text;
}

// Runs the runner in `folder` with `args`, output to /dev/null; returns its CPU seconds.
double run_cpu(const std::string &runner, const std::string &folder,
               const std::vector<std::string> &args) {
    const pid_t pid = fork();
    if (pid < 0) fail("cannot start " + runner);
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char *> argv{const_cast<char *>(runner.c_str())};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(runner.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) fail("lost " + runner);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(runner + " did not finish the walk (status " + std::to_string(status) + ")");
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double thread_seconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The floor: `frames` frames of two memsets per view-window row, through the C library's
// memset (called through a pointer the compiler cannot see through) or as the compiler writes
// a memset of a constant length itself (a string store instruction on x86-64, slower for rows
// this short).
void *(*volatile memset_call)(void *, int, size_t) = std::memset;

template <bool Library> double memset_seconds(long frames) {
    static uint8_t page[PAGE_W * PAGE_H];
    void *(*const set)(void *, int, size_t) = memset_call;
    const double start = thread_seconds();
    for (long f = 0; f < frames; f++)
        for (int pass = 0; pass < 2; pass++) {
            for (int y = WINDOW_Y; y < WINDOW_Y + WINDOW_H; y++) {
                uint8_t *row = page + y * PAGE_W + WINDOW_X;
                if constexpr (Library)
                    set(row, int((f + pass) & 255), WINDOW_W);
                else
                    std::memset(row, int((f + pass) & 255), WINDOW_W);
            }
            asm volatile("" : : "r"(page) : "memory"); // every pass is written
        }
    return thread_seconds() - start;
}

struct Spread {
    double median, low, high;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

} // namespace

int main(int argc, char **argv) {
    int rounds = 7;
    int i = 1;
    if (argc > 2 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::atoi(argv[2]);
        i = 3;
    }
    if (argc - i < 3 || rounds < 1) {
        std::fprintf(stderr,
                     "usage: bench-frame [--rounds N] WALK_SCRIPT PICTURE RUNNER [RUNNER ...]\n");
        return 2;
    }
    const std::string script = long_walk(argv[i]);
    const std::string picture = argv[i + 1];
    std::vector<std::string> runners;
    for (int k = i + 2; k < argc; k++)
        runners.push_back(std::filesystem::absolute(argv[k]).string());

    char pattern[] = "/tmp/bench-frame-XXXXXX";
    if (mkdtemp(pattern) == nullptr) fail("cannot make a folder in /tmp");
    const std::string folder = pattern;
    {
        std::ofstream out(folder + "/long.script");
        out << script;
        if (!out) fail("cannot write " + folder + "/long.script");
    }
    std::error_code error;
    std::filesystem::copy_file(picture, folder + "/image.mur", error);
    if (error) fail("cannot copy " + picture + ": " + error.message());

    // The presentations of the walk, counted from the first runner's digests; every runner
    // must make as many (the same walk, frame for frame).
    long frames = 0;
    for (const std::string &runner : runners) {
        run_cpu(runner, folder, {"--script", "long.script", "--digests", "digests.txt"});
        std::ifstream d(folder + "/digests.txt");
        long n = 0;
        for (std::string line; std::getline(d, line);) n++;
        if (frames == 0) frames = n;
        if (n != frames || n == 0) fail(runner + " made " + std::to_string(n) + " frames");
    }

    // Per round: both floors, then every runner; the ratios are taken within the round.
    std::vector<double> floor, inline_floor;
    std::vector<std::vector<double>> per_runner(runners.size()), ratios(runners.size()),
        inline_ratios(runners.size());
    for (int r = 0; r < rounds; r++) {
        const double f = memset_seconds<true>(frames) / double(frames);
        const double g = memset_seconds<false>(frames) / double(frames);
        floor.push_back(f);
        inline_floor.push_back(g);
        for (size_t k = 0; k < runners.size(); k++) {
            const double t =
                run_cpu(runners[k], folder, {"--script", "long.script"}) / double(frames);
            per_runner[k].push_back(t);
            ratios[k].push_back(t / f);
            inline_ratios[k].push_back(t / g);
        }
    }
    std::filesystem::remove_all(folder, error);

    std::printf("the runner's CPU per frame over the long walk (%ld presentations) beside "
                "memsets of 2 x %d rows of %d bytes,\nmedians of %d interleaved rounds "
                "(range)\n",
                frames, WINDOW_H, WINDOW_W, rounds);
    const Spread fl = spread(floor), gl = spread(inline_floor);
    std::printf("  memset, C library        %7.2f us (%.2f-%.2f)\n", fl.median * 1e6, fl.low * 1e6,
                fl.high * 1e6);
    std::printf("  memset, compiler inline  %7.2f us (%.2f-%.2f)\n", gl.median * 1e6, gl.low * 1e6,
                gl.high * 1e6);
    for (size_t k = 0; k < runners.size(); k++) {
        const Spread t = spread(per_runner[k]), q = spread(ratios[k]),
                     qi = spread(inline_ratios[k]);
        std::printf("  runner %s\n", runners[k].c_str());
        std::printf("    %7.2f us (%.2f-%.2f): %.2fx the C library's memset (%.2f-%.2f), "
                    "%.2fx the inline one (%.2f-%.2f)\n",
                    t.median * 1e6, t.low * 1e6, t.high * 1e6, q.median, q.low, q.high, qi.median,
                    qi.low, qi.high);
    }
    return 0;
}
