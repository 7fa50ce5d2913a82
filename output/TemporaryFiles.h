#pragma once

#include <chrono>
#include <string>

// The hidden names a new file has beside its target while it is written,
// ".scrawlpad-" and ten letters or digits and ".tmp", and the removal of
// those that a killed save left behind.

std::string temporaryFileName();
bool isTemporaryFileName(const std::string& name);

// While a save holds its new file open, it holds this lock on it, so that
// no other save takes the file for a left-over; false where the system has
// no locks for the file.
bool lockTemporaryFile(int fd);

// Removes from the folder the hidden files of earlier saves: only those of
// the name pattern that are regular files of the user, unchanged for at
// least `age`, and whose lock nobody holds. Best effort: what cannot be
// checked or removed stays.
void removeLeftOverFiles(int folder, uid_t user, std::chrono::seconds age = std::chrono::minutes(1));
