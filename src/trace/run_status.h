// The exit status of a command by its runs: one rule for every command, so
// that a script tells from the status alone whether all it was given holds
// a result.
#pragma once

/// 1 when any of a command's runs ended in an arithmetic error, else 0.
/// The command first writes all it found (every row of a sweep or a curve,
/// a search's bracket so far and its failing B); the status comes at the
/// end. A cutoff's "never" and "always" are results, not failures.
inline int RunsStatus(bool anyRunFailed) { return anyRunFailed ? 1 : 0; }
