#include "effects/make_seamless.h"

#include <fftw3.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <numbers>
#include <tuple>
#include <vector>

#include "core/row_progress.h"

namespace {

std::atomic<std::size_t> gMemoryLimit{std::numeric_limits<std::size_t>::max()};

// FFTW's planner is not thread-safe: making and destroying plans happen
// under this lock.  Recursive, because dropping a plan from the cache (under
// the lock) destroys it.
std::recursive_mutex& PlannerLock() {
    static std::recursive_mutex lock;
    return lock;
}

// FFTW's threaded plans hand their jobs to TBB, so they share the program's
// worker threads and obey its parallelism limit.  Not ParallelRows: these are
// FFTW's jobs, not rows, and a transform must not be left half done.
void RunJobsOnTbb(void* (*work)(char*), char* jobData, std::size_t jobSize, int jobs, void*) {
    tbb::parallel_for(0, jobs, [&](int i) { work(jobData + jobSize * static_cast<std::size_t>(i)); });
}

void StartFftwThreads() {
    static const bool started = [] {
        fftw_init_threads();
        fftw_threads_set_callback(RunJobsOnTbb, nullptr);
        return true;
    }();
    (void)started;
}

// The three transforms of one picture size: the inverse 2-D real transform
// in place over the half spectrum, and the forward 1-D real transforms of a
// row's and a column's border differences.
struct Plans {
    fftw_plan inverse = nullptr;
    fftw_plan rows = nullptr;
    fftw_plan columns = nullptr;
    Plans() = default;
    Plans(const Plans&) = delete;
    Plans& operator=(const Plans&) = delete;
    ~Plans() {
        std::lock_guard<std::recursive_mutex> hold(PlannerLock());
        for (fftw_plan p : {inverse, rows, columns})
            if (p) fftw_destroy_plan(p);
    }
    bool Complete() const { return inverse && rows && columns; }
};

template <class T>
struct FftwFree {
    void operator()(T* p) const { fftw_free(p); }
};
template <class T>
using FftwArray = std::unique_ptr<T, FftwFree<T>>;

template <class T>
FftwArray<T> AllocateArray(std::size_t count) {
    return FftwArray<T>(static_cast<T*>(fftw_malloc(count * sizeof(T))));
}

int ThreadsFor(int width, int height) {
    // Small transforms are quicker on one thread.
    if (static_cast<std::int64_t>(width) * height < (1 << 16)) return 1;
    const std::size_t allowed = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    const int arena = tbb::this_task_arena::max_concurrency();
    return std::max(1, std::min<int>(arena, static_cast<int>(std::min<std::size_t>(allowed, 1024))));
}

}  // namespace

std::optional<std::size_t> MakeSeamlessBytes(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::size_t W = static_cast<std::size_t>(width), H = static_cast<std::size_t>(height);
    const std::size_t half = W / 2 + 1;
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    const std::size_t complexBytes = sizeof(fftw_complex);
    if (H > kMax / half / complexBytes) return std::nullopt;
    const std::size_t spectrum = H * half * complexBytes;
    // Border lines and their transforms, and the cosine and sine tables.
    const std::size_t lines =
        (W + H) * sizeof(double) + (half + H / 2 + 1) * complexBytes + 2 * (half + H) * sizeof(double);
    if (spectrum > kMax - lines) return std::nullopt;
    return spectrum + lines;
}

std::size_t SetTransformMemoryLimit(std::size_t bytes) { return gMemoryLimit.exchange(bytes); }

struct MakeSeamlessWorkspace::State {
    int width = 0, height = 0;
    FftwArray<fftw_complex> spectrum;  // height rows of width / 2 + 1
    FftwArray<double> rowLine, columnLine;
    FftwArray<fftw_complex> rowHat, columnHat;
    std::vector<double> cosX, sinX, cosY, sinY;
    std::shared_ptr<Plans> plans;
};

namespace {

// Plans are kept per size (and thread count), so a size is planned once.
std::shared_ptr<Plans> PlansFor(MakeSeamlessWorkspace::State& s) {
    const int threads = ThreadsFor(s.width, s.height);
    using Key = std::tuple<int, int, int>;
    static std::map<Key, std::pair<std::uint64_t, std::shared_ptr<Plans>>> cache;
    static std::uint64_t uses = 0;
    constexpr std::size_t kKept = 8;

    std::lock_guard<std::recursive_mutex> hold(PlannerLock());
    const Key key{s.width, s.height, threads};
    if (const auto it = cache.find(key); it != cache.end()) {
        it->second.first = ++uses;
        return it->second.second;
    }
    StartFftwThreads();
    fftw_plan_with_nthreads(threads);
    auto plans = std::make_shared<Plans>();
    // FFTW_ESTIMATE neither times nor touches the arrays: the plan depends
    // on the size alone.  Later executions pass their own arrays, which
    // fftw_malloc aligns alike.
    plans->inverse = fftw_plan_dft_c2r_2d(s.height, s.width, s.spectrum.get(),
                                          reinterpret_cast<double*>(s.spectrum.get()), FFTW_ESTIMATE);
    plans->rows = fftw_plan_dft_r2c_1d(s.width, s.rowLine.get(), s.rowHat.get(), FFTW_ESTIMATE);
    plans->columns = fftw_plan_dft_r2c_1d(s.height, s.columnLine.get(), s.columnHat.get(), FFTW_ESTIMATE);
    if (!plans->Complete()) return nullptr;
    if (cache.size() >= kKept) {
        auto oldest = std::min_element(cache.begin(), cache.end(),
                                       [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
        cache.erase(oldest);
    }
    cache.emplace(key, std::make_pair(++uses, plans));
    return plans;
}

}  // namespace

MakeSeamlessWorkspace::MakeSeamlessWorkspace() = default;
MakeSeamlessWorkspace::~MakeSeamlessWorkspace() = default;

bool MakeSeamlessWorkspace::Prepare(int width, int height) {
    state_.reset();
    const auto bytes = MakeSeamlessBytes(width, height);
    if (!bytes || *bytes > gMemoryLimit.load()) return false;
    try {
        return PrepareFor(width, height);
    } catch (const std::bad_alloc&) {  // the tables, the state or the plan cache
        state_.reset();
        return false;
    }
}

bool MakeSeamlessWorkspace::PrepareFor(int width, int height) {
    auto s = std::make_unique<State>();
    s->width = width;
    s->height = height;
    const std::size_t W = static_cast<std::size_t>(width), H = static_cast<std::size_t>(height);
    const std::size_t half = W / 2 + 1;
    s->spectrum = AllocateArray<fftw_complex>(H * half);
    s->rowLine = AllocateArray<double>(W);
    s->columnLine = AllocateArray<double>(H);
    s->rowHat = AllocateArray<fftw_complex>(half);
    s->columnHat = AllocateArray<fftw_complex>(H / 2 + 1);
    if (!s->spectrum || !s->rowLine || !s->columnLine || !s->rowHat || !s->columnHat) return false;
    s->cosX.resize(half);
    s->sinX.resize(half);
    s->cosY.resize(H);
    s->sinY.resize(H);
    // e^(2 pi i q / W) for q = 0..W/2, and e^(2 pi i r / H) for every r with
    // r and H - r conjugate to the last bit, so the half spectrum is exactly
    // Hermitian where the inverse transform expects it.
    constexpr double kTwoPi = 2 * std::numbers::pi;
    for (std::size_t q = 0; q < half; ++q) {
        s->cosX[q] = std::cos(kTwoPi * double(q) / double(W));
        s->sinX[q] = std::sin(kTwoPi * double(q) / double(W));
    }
    if (W % 2 == 0) {
        s->cosX[half - 1] = -1;
        s->sinX[half - 1] = 0;
    }
    for (std::size_t r = 0; r < H; ++r) {
        const std::size_t m = std::min(r, H - r);
        const double angle = kTwoPi * double(m) / double(H);
        s->cosY[r] = 2 * m == H ? -1.0 : std::cos(angle);
        const double sine = 2 * m == H ? 0.0 : std::sin(angle);
        s->sinY[r] = r == m ? sine : -sine;
    }
    s->plans = PlansFor(*s);
    if (!s->plans) return false;
    state_ = std::move(s);
    return true;
}

void MakeSeamlessWorkspace::Apply(TFastDIB& image) {
    if (!state_ || image.Width() != state_->width || image.Height() != state_->height) return;
    State& s = *state_;
    const int W = s.width, H = s.height, half = W / 2 + 1;
    double* const inverseOut = reinterpret_cast<double*>(s.spectrum.get());
    const std::ptrdiff_t realStride = 2 * static_cast<std::ptrdiff_t>(half);
    const double scale = 1.0 / (double(W) * double(H));

    for (int c = 0; c < 3; ++c) {  // blue, green, red bytes
        // The boundary image v is -a(y) .. a(y) in the first and last column
        // and -b(x) .. b(x) in the first and last row; its transform is
        // A(r) (1 - e^(2 pi i q / W)) + B(q) (1 - e^(2 pi i r / H)).
        for (int y = 0; y < H; ++y) {
            const std::uint8_t* row = image.Row(y);
            s.columnLine.get()[y] = double(row[3 * (W - 1) + c]) - double(row[c]);
        }
        const std::uint8_t* top = image.Row(0);
        const std::uint8_t* bottom = image.Row(H - 1);
        for (int x = 0; x < W; ++x) s.rowLine.get()[x] = double(bottom[3 * x + c]) - double(top[3 * x + c]);
        fftw_execute_dft_r2c(s.plans->columns, s.columnLine.get(), s.columnHat.get());
        fftw_execute_dft_r2c(s.plans->rows, s.rowLine.get(), s.rowHat.get());

        const fftw_complex* const a = s.columnHat.get();
        const fftw_complex* const b = s.rowHat.get();
        fftw_complex* const spectrum = s.spectrum.get();
        ParallelRows(H, [&](int r) {
            // A(r) of a real line: the stored half, conjugated above H / 2.
            const int m = std::min(r, H - r);
            const double ar = a[m][0], ai = r == m ? a[m][1] : -a[m][1];
            const double cy = s.cosY[r], sy = s.sinY[r];
            fftw_complex* out = spectrum + static_cast<std::ptrdiff_t>(r) * half;
            for (int q = 0; q < half; ++q) {
                const double cx = s.cosX[q], sx = s.sinX[q];
                // A (1 - cx - i sx) + B (1 - cy - i sy)
                const double re = ar * (1 - cx) + ai * sx + b[q][0] * (1 - cy) + b[q][1] * sy;
                const double im = ai * (1 - cx) - ar * sx + b[q][1] * (1 - cy) - b[q][0] * sy;
                const double denominator = 2 * cx + 2 * cy - 4;
                const double f = (r == 0 && q == 0) ? 0.0 : scale / denominator;
                out[q][0] = re * f;
                out[q][1] = im * f;
            }
        });
        fftw_execute_dft_c2r(s.plans->inverse, spectrum, inverseOut);

        ParallelRows(H, [&](int y) {
            const double* smooth = inverseOut + y * realStride;
            std::uint8_t* row = image.Row(y);
            for (int x = 0; x < W; ++x) {
                const double p = std::nearbyint(double(row[3 * x + c]) - smooth[x]);
                row[3 * x + c] = static_cast<std::uint8_t>(std::clamp(p, 0.0, 255.0));
            }
        });
    }
}

bool MakeSeamless(TFastDIB& image) {
    if (image.Empty()) return true;
    MakeSeamlessWorkspace workspace;
    if (!workspace.Prepare(image.Width(), image.Height())) return false;
    workspace.Apply(image);
    return true;
}
