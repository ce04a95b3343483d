#pragma once
// The main menu and its three submenus. Each returns the command chosen; the main loop runs it.
#include <cstdint>
#include <functional>

#include "core/names.h"

namespace morvane {

using MainMenuCommand = std::uint8_t;

namespace command {
constexpr MainMenuCommand Nothing = 0;  // a submenu left with Esc
constexpr MainMenuCommand Highscore = 2;
constexpr MainMenuCommand Exit = 5;
constexpr MainMenuCommand ContinueSaved = 6;
constexpr MainMenuCommand NewSaved = 7;
constexpr MainMenuCommand NewUnsaved = 8;
constexpr MainMenuCommand ChangeWorld = 9;
constexpr MainMenuCommand EditAreas = 10;
constexpr MainMenuCommand RenameWorld = 11;
constexpr MainMenuCommand ChangeWorldPassword = 12;
constexpr MainMenuCommand ChangeUser = 13;
constexpr MainMenuCommand DeleteWorldInfo = 14;
constexpr MainMenuCommand RenameUser = 15;
constexpr MainMenuCommand ChangeUserPassword = 16;
}  // namespace command

// Whether the user has a saved game for the world that still fits its content.
using SavedGameTest = std::function<bool(const NameString& world)>;

// Draws the title, the names and the five items; never returns Nothing.
MainMenuCommand MainMenu(const NameString& userName, const NameString& worldName, const SavedGameTest& hasSavedGame);

MainMenuCommand PlayMenu(const NameString& worldName, bool isGuest, const SavedGameTest& hasSavedGame);
MainMenuCommand WorldMenu();
MainMenuCommand UserMenu(bool isRegistered);

}  // namespace morvane
