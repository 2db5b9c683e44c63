/*
 * Pure decisions for the category screen: each function maps its arguments to an enum and keeps no
 * state, so the caller has to pass the pending alert back with its answer.
 */
#include "rules/categoryRules.h"

namespace hangman {

SignDecision decideSignTap(int total, int found, bool locked, int keys, int life) {
    if (total == 0) return {SignTap::Edit, CategoryAlert::None};
    if (!locked && life >= 1 && found < total) return {SignTap::Play, CategoryAlert::None};
    // The lock is tested before the lives, so a locked category with no lives left reports the
    // lock.
    if (locked)
        return {SignTap::Alert,
                keys <= 0 ? CategoryAlert::LockedNoKeys : CategoryAlert::LockedWithKeys};
    if (life <= 0) return {SignTap::Alert, CategoryAlert::NoLives};
    return {SignTap::Alert, CategoryAlert::Complete};
}

PadlockTap decidePadlockTap(bool locked, int keys, bool began, bool ended) {
    if (!locked) return PadlockTap::Ignore;
    // Each case answers a single phase of the touch, so one press and release does not act twice.
    if (keys <= 0) return began ? PadlockTap::AskForPadlock : PadlockTap::Ignore;
    return ended ? PadlockTap::Open : PadlockTap::Ignore;
}

AlertAnswer answerCategoryAlert(CategoryAlert alert, int button) {
    if (button != 1) return AlertAnswer::Nothing;
    switch (alert) {
        case CategoryAlert::NoPadlock:
        case CategoryAlert::LockedNoKeys:
        case CategoryAlert::NoLives:
            return AlertAnswer::GoToShop;
        case CategoryAlert::Complete:
            return AlertAnswer::ResetCategory;
        case CategoryAlert::LockedWithKeys:
        case CategoryAlert::None:
            break;
    }
    return AlertAnswer::Nothing;
}

}  // namespace hangman
