/*
 * Keeps one process-wide time-stop state behind free functions. SetTimeStop switches the flag,
 * hangs or removes the board, and on starting records the character's spot and sets the timer to
 * 600. Bosses call HoldTimeStopBoard and ReleaseTimeStopBoard: the first hold builds the board and
 * the last release frees it. CountTimeStopDown lowers the timer by one tick per call.
 */
#include "MainCode/Field/TimeStop.h"

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Field/CreateFrame.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

constexpr int kStrikeTicks = 600;
constexpr std::uint16_t kBoardPreset = 5000;
constexpr float kBoardScale = 1.6f;

struct TimeStopState {
    bool on = false;
    TCountedPtr<TFrame8> board;
    int holders = 0;
    D3DXVECTOR3 position{0, 0, 0};
    int timer = 0;
    int begun = 0;
};

TimeStopState& State() {
    static TimeStopState state;
    return state;
}

}  // namespace

bool IsTimeStopped() { return State().on; }

void SetTimeStop(bool on, TFrame8* parent, TCharacter* character) {
    TimeStopState& s = State();
    // Only real changes act, so the timer restarts and begun rises once per stop.
    if (on == s.on) return;
    s.on = on;
    if (on) {
        // With no board held, time still stops; only the board is left out.
        if (s.board && parent) {
            parent->AddChild(s.board);
            s.board->SetPositionXYZ(0, 0, 1);
            s.board->LookAtFrame(parent, parent, 12);
        }
        if (character) s.position = character->GetPosition();
        s.timer = kStrikeTicks;
        ++s.begun;
    } else if (s.board) {
        s.board->Detach();
    }
}

bool HoldInTimeStop(TCharacter* character) {
    if (!State().on || !character) return false;
    character->SetPosition(State().position);
    return true;
}

int GetTimeStopTimer() { return State().timer; }

int GetTimeStopsBegun() { return State().begun; }

// Post-decrement: from 600, the 600th call returns true. Later calls keep going below zero.
bool CountTimeStopDown() { return State().timer-- == 1; }

const D3DXVECTOR3& GetTimeStopPosition() { return State().position; }

void HoldTimeStopBoard() {
    TimeStopState& s = State();
    if (!s.board) {
        // A missing mesh throws before the boss counts as a holder.
        TMesh8 mesh = TMesh8::Load("effect/board00.msh");
        mesh.SetMaterialColor(1, 1, 1, 1);
        mesh.SetMaterialPreset(kBoardPreset);
        s.board = CreateFrame("TimeStop");
        s.board->AddMesh(mesh);
        s.board->Scale(kBoardScale, kBoardScale, kBoardScale, false);
    }
    ++s.holders;
}

void ReleaseTimeStopBoard() {
    TimeStopState& s = State();
    // Extra releases never push the count below zero.
    if (s.holders > 0) --s.holders;
    if (s.holders > 0) return;
    if (s.board) s.board->Detach();
    // Dropping the pointer frees the board unless something else still holds it.
    s.board = TCountedPtr<TFrame8>();
}

TFrame8* GetTimeStopBoard() { return State().board.Get(); }
