#pragma once

#include <utility>

// A test seam replaced for one scope: a setter that installs a replacement and
// returns what it replaced (Launcher::SetSpawner, TOpenDialog::SetChooser). What
// was there before goes back when the scope ends, so no replacement outlives
// the fixture it calls into.
template <class Replacement>
class ScopedSeam {
public:
    using Setter = Replacement (*)(Replacement);

    ScopedSeam(Setter set, Replacement replacement) : set_(set), previous_(set(std::move(replacement))) {}
    ~ScopedSeam() { set_(std::move(previous_)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Setter set_;
    Replacement previous_;
};
