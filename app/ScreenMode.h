#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The values of BildschirmMode, the screen a drawing pass freezes: the
// primary one, or the one under the pointer. Any other value acts as the
// primary one.
namespace ScreenMode {
inline constexpr int Primary = 1;
inline constexpr int Pointer = 2;
} // namespace ScreenMode

// The word of a screen choice on the command line and in the start request,
// "primary" or "pointer"; none for any other word.
std::optional<int> screenModeNamed(QStringView word);
// The word of a screen choice; "primary" for any value but ScreenMode::Pointer.
QString screenModeName(int mode);
