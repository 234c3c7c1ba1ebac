#include "vemora/raster/bands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#if defined(VEMORA_RASTER_THREADS)
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include "vemora/raster/raster_device.h"

namespace vemora {

namespace {

// Bands for each thread: the cost of a row varies (a filtered swatch, the
// rows a frame's sides cross), so a thread that drew cheap bands takes more
// of them; each band costs one more run of the paint's own bookkeeping.
constexpr int kBandsPerThread = 4;

#if defined(VEMORA_RASTER_THREADS)

// Threads kept from one call to the next. A paint in bands repeated (a
// window's every repaint) then wakes threads that exist already, whose
// processors' caches still hold what the last paint left there, instead of
// starting new ones on processors chosen afresh: on an 8192x8192 showcase
// that was most of what kept two threads from painting it in half the time.
//
// One call at a time uses them; a call made while they are busy (from
// another thread, or from within work) starts threads of its own as before.
// The pool is never destroyed: its threads wait in it until the process
// ends, and joining them from a static destructor could deadlock where a
// library is unloaded.
class KeptThreads {
public:
    static KeptThreads& Get() {
        static KeptThreads* const kept = new KeptThreads;
        return *kept;
    }

    // Runs work on the calling thread and on up to helpers kept threads at
    // once, and returns once every call has returned; false, with nothing
    // run, when another call has them.
    bool Run(std::size_t helpers, const std::function<void()>& work) {
        const std::unique_lock<std::mutex> mine(running_, std::try_to_lock);
        if (!mine.owns_lock() || helpers > kMost) return false;
        while (threads_ < helpers) {
            try {
                std::thread(&KeptThreads::Serve, this).detach();
            } catch (const std::system_error&) {
                break;  // the threads there are take the tasks
            }
            ++threads_;
        }
        std::size_t seats;
        {
            const std::lock_guard<std::mutex> lock(lock_);
            job_ = &work;
            seats = seats_ = std::min(helpers, threads_);
        }
        // One thread a seat: the rest, kept from a call that wanted more,
        // sleep on.
        for (std::size_t i = 0; i < seats; ++i) wake_.notify_one();
        work();
        // The tasks are all taken once work returns here; a thread that has
        // not woken by now has none left to do and must not start work.
        std::unique_lock<std::mutex> lock(lock_);
        seats_ = 0;
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        return true;
    }

private:
    // More than this many helpers at once start threads of their own.
    static constexpr std::size_t kMost = 256;

    KeptThreads() = default;

    void Serve() {
        std::unique_lock<std::mutex> lock(lock_);
        for (;;) {
            wake_.wait(lock, [this] { return seats_ > 0; });
            --seats_;
            ++busy_;
            const std::function<void()>* job = job_;
            lock.unlock();
            (*job)();
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex running_;  // held by the call using the threads
    std::size_t threads_ = 0;  // started, under running_
    std::mutex lock_;
    std::condition_variable wake_, done_;
    const std::function<void()>* job_ = nullptr;
    std::size_t seats_ = 0;  // threads still to join the job
    std::size_t busy_ = 0;   // threads in it
};

#endif

}  // namespace

int PaintThreads(int threads) {
#if defined(VEMORA_RASTER_THREADS)
    if (threads > 0) return threads;
    const unsigned machine = std::thread::hardware_concurrency();  // 0 when unknown
    return machine == 0 ? 1 : static_cast<int>(std::min<unsigned>(machine, 1u << 16));
#else
    (void)threads;  // a build without threads paints on the calling one
    return 1;
#endif
}

void RunOnThreads(int threads, std::size_t tasks, const std::function<void()>& work) {
#if defined(VEMORA_RASTER_THREADS)
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(PaintThreads(threads)), tasks);
    if (workers <= 1) {
        work();
        return;
    }
    if (KeptThreads::Get().Run(workers - 1, work)) return;
    // Another call has the kept threads: this one starts its own.
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    for (std::size_t i = 1; i < workers; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads already going, this one included, take its tasks
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
#else
    (void)threads;
    (void)tasks;
    work();
#endif
}

std::vector<int> PaintBandEdges(int top, int bottom, int threads) {
    if (bottom <= top) return {top, top};
    const std::int64_t rows = std::int64_t{bottom} - top;
    const std::int64_t workers = std::min<std::int64_t>(PaintThreads(threads), rows);
    const std::int64_t bands = workers == 1 ? 1 : std::min(rows, workers * kBandsPerThread);
    std::vector<int> edges;
    edges.reserve(static_cast<std::size_t>(bands) + 1);
    // The first rows % bands bands are one row taller than the rest.
    const std::int64_t height = rows / bands, taller = rows % bands;
    std::int64_t edge = top;
    for (std::int64_t band = 0; band < bands; ++band) {
        edges.push_back(static_cast<int>(edge));
        edge += height + (band < taller ? 1 : 0);
    }
    edges.push_back(bottom);
    return edges;
}

void PaintInBands(Surface& surface, const RECT& update, int threads, const std::function<void(CDC&)>& paint) {
    const PixelBox box = IntersectBox(surface.Bounds(), update.left, update.top, update.right, update.bottom);
    const std::vector<int> edges = PaintBandEdges(box.top, box.bottom, threads);
    const std::size_t bands = edges.size() - 1;
    if (bands == 1) {
        CDC dc(&surface);
        dc.LimitToUpdateRect(update);
        paint(dc);
        return;
    }
#if defined(VEMORA_RASTER_THREADS)

    // The surface's gate writes out what any context holds for it; from here
    // on the bands write to its rows, each to its own.
    const PixelRows pixels = surface.Access();
    const int width = surface.Width();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto paintBands = [&]() noexcept {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands) return;
            try {
                CDC dc(std::make_unique<RasterDevice>(pixels, PixelBox{0, edges[band], width, edges[band + 1]}));
                dc.LimitToUpdateRect(update);
                paint(dc);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };

    RunOnThreads(threads, bands, paintBands);
    if (failure) std::rethrow_exception(failure);
#endif
}

}  // namespace vemora
