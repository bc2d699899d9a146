#pragma once

#include <string_view>

// The engine's own texts and the names of the files it uses (Windows-1250 bytes); the names
// that a game file uses are in game_rules.h.
namespace tw::engine::texts {

inline constexpr std::string_view kDefaultTitle = "Dazaro";
inline constexpr std::string_view kDefaultPenName = "Xywa";
inline constexpr std::string_view kCaptionJoin = " by ";
inline constexpr std::string_view kDefaultSkinName = "Zazud.ski";
inline constexpr std::string_view kSkinMember = "skin.ski";
inline constexpr std::string_view kReadmeName = "Readme.txt";
inline constexpr std::string_view kItemAdded = "Dodano przedmot: ";
inline constexpr std::string_view kItemMissing = "Brakuje ci jednego z przedmiot\xF3w!";
inline constexpr std::string_view kScoreGained =
    "Zdoby\xB3"
    "e\x9C ";
inline constexpr std::string_view kScorePoints = " punkt\xF3w";
inline constexpr std::string_view kScoreOf = "na ";
inline constexpr std::string_view kScorePossible = " mo\xBFliwych";
inline constexpr std::string_view kReplayQuestion = "Czy chcesz uruchomi\xE6 \"";
inline constexpr std::string_view kReplayQuestionEnd = "\" jeszcze raz?";
// The item definition read when a key is missing: two empty fields.
inline constexpr std::string_view kEmptyItemDefinition = "\"\"%\"\"";

}  // namespace tw::engine::texts
