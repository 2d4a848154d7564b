// Events, waits and threads over one lock and one condition variable for all of them: the
// game makes a handful of events per music stream, so a shared wake-up costs nothing, and
// one lock lets a test see at once whether every sound thread is waiting for nothing.
#include "platform/win32_thread.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/internal/handles.h"
#include "platform/sound_testing.h"
#include "platform/win32_file.h"

namespace {

// Never destroyed: sound objects deleted by exit handlers still close their handles.
std::mutex& SyncLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Shared by every event, thread and idle test: any change notifies all waiters, and each one
// re-checks only the handles it cares about, so a wake-up for an unrelated handle just sends it
// back to sleep.
std::condition_variable& SyncChanged() {
    static auto* cv = new std::condition_variable;
    return *cv;
}

// What a wait looks at; read and changed only under SyncLock.
struct SyncState {
    // Signalled says whether a wait may be released. Consume is what releasing does, which is
    // nothing by default, so a finished thread stays signalled for every later wait on it.
    virtual ~SyncState() = default;
    virtual bool Signalled() const = 0;
    virtual void Consume() {}
};

struct EventState final : SyncState {
    bool manualReset = false;
    bool set = false;
    bool Signalled() const override { return set; }
    // An auto-reset event is cleared by the one wait it releases, so one SetEvent lets exactly one
    // waiter through. A manual-reset event stays set, and every wait passes until ResetEvent.
    void Consume() override {
        if (!manualReset) set = false;
    }
};

struct ThreadState final : SyncState {
    bool done = false;
    unsigned exitCode = 0;
    // The wait the thread is blocked in, if any.
    bool waiting = false;
    bool waitAll = false;
    std::vector<std::shared_ptr<SyncState>> waitingOn;
    bool Signalled() const override { return done; }

    // Idle means finished, or blocked in a wait that cannot be satisfied right now. Example:
    // waiting on two events with waitAll false and one of them set gives any true, so not idle,
    // since the thread is about to wake. With waitAll true and only one of the two set, all is
    // false, so idle. A thread that is neither done nor waiting is running, so not idle.
    bool Idle() const {
        if (done) return true;
        if (!waiting) return false;
        bool any = false, all = true;
        for (const auto& s : waitingOn) {
            any = any || s->Signalled();
            all = all && s->Signalled();
        }
        return waitAll ? !all : !any;
    }
};

// Weak pointers let a thread whose handle and running lambda are both gone drop out of the idle
// check on its own. Expired entries are pruned each time _beginthreadex registers a new thread.
std::vector<std::weak_ptr<ThreadState>>& Threads() {
    static auto* threads = new std::vector<std::weak_ptr<ThreadState>>;
    return *threads;
}

// Set only on threads started by _beginthreadex. On any other thread it stays null, so waits there
// are not recorded and never count against idleness.
thread_local ThreadState* t_self = nullptr;

// A handle's object. The state outlives the handle for waits already under way.
struct Waitable : platform::detail::KernelObject {
    std::shared_ptr<SyncState> state;
    // Reset under the lock so it cannot race with StateOf copying this pointer. A wait already
    // under way keeps its own shared copy in its states vector, so it can still see the state.
    ~Waitable() override {
        std::lock_guard<std::mutex> lock(SyncLock());
        state.reset();
    }
};

struct EventObject final : Waitable {};

struct ThreadObject final : Waitable {
    std::thread thread;
    // A finished thread is joined. A running one is detached, and its state lives on through the
    // shared pointer its lambda holds.
    ~ThreadObject() override {
        if (!thread.joinable()) return;
        bool done;
        {
            std::lock_guard<std::mutex> lock(SyncLock());
            done = state && state->Signalled();
        }
        // Closing the handle of a running thread leaves the thread running, as the host does.
        if (done) {
            thread.join();
        } else {
            thread.detach();
        }
    }
};

// Under SyncLock.
std::shared_ptr<SyncState> StateOf(HANDLE handle) {
    // Returns a shared copy, so the caller keeps the state alive even if the handle is closed
    // mid-wait. Gives null when the handle's object is not a Waitable.
    auto* object = dynamic_cast<Waitable*>(platform::detail::ObjectFromHandle(handle));
    return object ? object->state : nullptr;
}

// The raw pointer outlives the temporary shared pointer only because the handle's object still
// owns the state. The caller must hold SyncLock, since ~Waitable takes it before releasing the
// state.
EventState* EventOf(HANDLE handle) { return dynamic_cast<EventState*>(StateOf(handle).get()); }

// Threads whose states have expired are skipped, so with no live threads the answer is true.
bool AllThreadsIdle() {
    for (const auto& weak : Threads()) {
        const auto thread = weak.lock();
        if (thread && !thread->Idle()) return false;
    }
    return true;
}

}  // namespace

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name) {
    if (name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Example: CreateEventA(nullptr, FALSE, TRUE, nullptr) makes an auto-reset event that is
    // already set, so the first wait returns at once and clears it.
    auto state = std::make_shared<EventState>();
    state->manualReset = manualReset != FALSE;
    state->set = initialState != FALSE;
    auto* object = new EventObject;
    object->state = std::move(state);
    return platform::detail::RegisterHandle(object);
}

BOOL SetEvent(HANDLE event) {
    {
        std::lock_guard<std::mutex> lock(SyncLock());
        EventState* state = EventOf(event);
        if (!state) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        state->set = true;
    }
    // Notifies after releasing the lock so woken waiters can take it at once. Every wait and
    // WaitThreadsIdle then re-checks its own condition.
    SyncChanged().notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    std::lock_guard<std::mutex> lock(SyncLock());
    EventState* state = EventOf(event);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // No notify: clearing an event can release no wait.
    state->set = false;
    return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !objects) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lock(SyncLock());
    std::vector<std::shared_ptr<SyncState>> states;
    // Every handle is resolved before anything is consumed, so one bad handle fails the whole call
    // and leaves every event as it was.
    for (DWORD i = 0; i < count; ++i) {
        auto state = StateOf(objects[i]);
        if (!state) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        states.push_back(std::move(state));
    }
    // The index released, or -1 while the wait goes on.
    auto take = [&]() -> int {
        // With waitAll, every state must be signalled, all are consumed together, and the result
        // is 0. Otherwise only the lowest signalled index is consumed. Example: handles [A unset,
        // B set, C set] with waitAll false return 1, and only B is cleared.
        if (waitAll) {
            for (const auto& s : states)
                if (!s->Signalled()) return -1;
            for (const auto& s : states) s->Consume();
            return 0;
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i]->Signalled()) {
                states[i]->Consume();
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // One attempt without blocking, so a timeout of 0 only polls.
    int index = take();
    if (index < 0 && milliseconds != 0) {
        // Recording what this thread waits on, then notifying, lets WaitThreadsIdle see that the
        // thread may have become idle.
        if (t_self) {
            t_self->waiting = true;
            t_self->waitAll = waitAll != FALSE;
            t_self->waitingOn = states;
            SyncChanged().notify_all();
        }
        // The deadline is used only on the finite path. INFINITE never reads it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (index < 0) {
            if (milliseconds == INFINITE) {
                SyncChanged().wait(lock);
            } else if (SyncChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
                // One last try after the timeout, so a signal that lands right at the deadline
                // still counts.
                index = take();
                break;
            }
            // Spurious wake-ups and notifies for other handles just loop back to waiting.
            index = take();
        }
        if (t_self) {
            t_self->waiting = false;
            t_self->waitingOn.clear();
        }
    }
    return index < 0 ? WAIT_TIMEOUT : WAIT_OBJECT_0 + static_cast<DWORD>(index);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

std::uintptr_t _beginthreadex(void*, unsigned, ThreadStartRoutine start, void* argument, unsigned initFlag,
                              unsigned* threadId) {
    // Read and incremented only under SyncLock, so ids are unique and start at 1.
    static unsigned nextId = 1;
    // Any initFlag other than 0, such as a suspended start, is refused with 0.
    if (!start || initFlag != 0) return 0;
    auto state = std::make_shared<ThreadState>();
    unsigned id;
    {
        std::lock_guard<std::mutex> lock(SyncLock());
        auto& threads = Threads();
        std::erase_if(threads, [](const std::weak_ptr<ThreadState>& t) { return t.expired(); });
        threads.push_back(state);
        id = nextId++;
    }
    auto* object = new ThreadObject;
    object->state = state;
    try {
        // The lambda captures the shared state, keeping it alive until the routine returns, even
        // if the handle is closed first.
        object->thread = std::thread([state, start, argument] {
            t_self = state.get();
            const unsigned code = start(argument);
            {
                std::lock_guard<std::mutex> lock(SyncLock());
                // The flag and the code change under the lock, and the notify follows. Waits on
                // this thread's handle and WaitThreadsIdle both see the thread end.
                state->done = true;
                state->exitCode = code;
            }
            SyncChanged().notify_all();
        });
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(SyncLock());
            // Marked done so the registry counts it as idle. Its thread is not joinable, so
            // ~ThreadObject returns at once on delete.
            state->done = true;
        }
        delete object;
        return 0;
    }
    // The id is written only when the thread started.
    if (threadId) *threadId = id;
    return reinterpret_cast<std::uintptr_t>(platform::detail::RegisterHandle(object));
}

namespace platform {

bool WaitThreadsIdle(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(SyncLock());
    // The predicate is checked at once and after each notify. The result is false if some recorded
    // thread is still busy when the timeout passes.
    return SyncChanged().wait_for(lock, std::chrono::milliseconds(timeoutMs), AllThreadsIdle);
}

}  // namespace platform
