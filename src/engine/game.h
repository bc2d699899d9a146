#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_rules.h"
#include "engine/game_script.h"
#include "engine/inventory_list.h"
#include "engine/node_names.h"
#include "engine/play_state.h"
#include "engine/stage.h"
#include "formats/ini_file.h"
#include "platform/files.h"

namespace tw::engine {

// The session and everything that moves it: loading a game, showing nodes, the moves, the
// inventory and the end of a play-through. Shows things only through the stage. Failures are
// thrown as tw::Error and end the running command with what it has done kept; the caller's
// guard reports them.
class Game {
 public:
  // `stage` must outlive the game. `default_skin` is the built-in skin archive's bytes. Games
  // are read from their enciphered files (ReadEncipheredGame), as the program and the tool
  // read them.
  Game(Stage& stage, std::vector<std::uint8_t> default_skin);
  // The same, with every load (start, open, replay) reading its game through `read_script`:
  // a host without the cipher, such as the browser, is handed games deciphered ahead of time.
  Game(Stage& stage, std::vector<std::uint8_t> default_skin, GameScriptReader read_script);

  // Loads the game at `path` (found as FindGameFile finds it) and shows its Start: the game's
  // skin, caption, music and readme, then the first node. Every caller passes the game path.
  // The file is read, deciphered and parsed first: when that fails (it throws), nothing of the
  // running session has changed. A file found nowhere only empties the inventory. A music
  // file that fails is reported through the stage and the load goes on. A new play-through
  // starts: Undo forgets the moves before it.
  void Load(const std::string& path);
  // Shows node `name`; a name that names no node changes nothing. A picture, animation or
  // sound that fails is reported through the stage and the node is still shown whole.
  void ShowNode(const std::string& name);

  // The moves, each read from the current node's keys whatever page the stage shows: choice
  // `number` (1 to kChoiceCount; any other number makes no move), a walk in `direction`, and
  // the move of `button` for front ends that name a move by its button.
  void Choose(int number);
  void Walk(Direction direction);
  void Press(ActionButton button);
  // The item page's button: on to the node that the item node names as its Jump.
  void TakeItem();
  // The end page's button: the score (when the game has a maximum), then the question whether
  // to play again; Yes loads the game afresh, No goes back to the welcome window.
  void FinishPlayThrough();

  // Menu commands.
  // Open: the dialog, then the load and the main window shown. A chosen file that is not
  // there or does not load throws with nothing of the running game changed. The play-through
  // left is kept for Undo, which reopens its game.
  void OpenGame();
  // Replay: the game loaded again from its start; the play-through left is kept for Undo.
  void Replay();
  // Leaves the game for the welcome window; the music stops.
  void EndGame();
  // The game's readme, when its folder holds one; the game's information; the program's.
  void ShowReadme();
  void ShowGameInfo();
  void ShowAbout();

  // Saving, restoring and undoing, reached by keys. A save is kept in this game's own slot
  // under the user's data folder, or in the file `path` when one is given. With no game
  // loaded, these do nothing.
  //
  // Saves the play-through; the banner says "Zapisano grę". Throws when the file cannot be
  // written, with the earlier save unchanged.
  void SaveGame(const std::string& path = "");
  // Shows the saved play-through as it was: its place, score and inventory, without reaching
  // the place again (no item is handed out, no sound plays, the music goes on); the banner
  // says "Wczytano zapisaną grę", and Undo steps back to before the restore. With no save in
  // the slot the banner says so. A save that is damaged, belongs to another game or was made
  // from a game file that has changed since throws its Polish message with nothing changed.
  void RestoreGame(const std::string& path = "");
  // Steps back over the last move, restore, replay or open: the place, score and inventory
  // before it (and the maximum before a restore), shown as RestoreGame shows them; the banner
  // says "Cofnięto ruch", or that there is no move to undo. Over an open (or a replay that
  // found the game's file changed) the game left is opened again, with its skin and music,
  // when its file still holds the same bytes; when it has gone or changed, its Polish message
  // is thrown with nothing changed. The steps are kept across replays and opens, the oldest
  // dropped past kMaxUndoSteps steps or kMaxUndoBytes; Load and the end of a play-through
  // forget them.
  void Undo();
  // How many moves Undo can step back over.
  std::size_t UndoDepth() const { return m_undo.size(); }

  // Whether the play-through is kept in the game's autosave slot after every move, restore and
  // undo, to be offered when the game is opened again (the player's program does; the tool in
  // a terminal does; scripts and tests do not). Turned off, the slot is left as it stands:
  // neither written nor removed.
  void SetAutosave(bool enabled) { m_autosave = enabled; }
  // Closing during a game: saves the play-through into the game's autosave slot, synced,
  // unless nothing has happened since the game was loaded. Throws when it cannot be written,
  // unless keeping the play-through has failed already and been reported.
  void SaveOnExit();
  // Opening a game: when its autosave slot holds a play-through, asks whether to go on from
  // there and, on Yes, restores it as the start of this play-through (Undo does not step back
  // over it, only over what came before the open) and leaves it in the slot; on No the slot
  // is emptied. An autosave that cannot be used is removed and its message thrown, without a
  // question.
  void OfferAutosave();

  // The two save slots of the loaded game.
  enum class SaveSlot { kPlayer, kAutosave };
  // The file of the loaded game's save slot: in the "saves" folder of the user's data folder,
  // named after the game file's name and a digest of its full name. Empty with no game.
  std::string SaveSlotPath(SaveSlot slot) const;
  // The loaded game's identity: its file's absolute name and the SHA-256 of its bytes (both
  // empty until a game is loaded).
  const std::string& GameFile() const { return m_game_file; }
  const std::string& GameSha256() const { return m_game_sha256; }
  // The play-through as a save keeps it.
  PlaySnapshot Snapshot() const;

  // Where a load finds `given_path`: the path to read, or empty when no file
  // exists as given nor beside the executable. The game path names the file it named when it
  // was given (SetGamePath); any other relative path is taken against the current directory.
  std::string FindGameFile(const std::string& given_path) const;

  // Index of the last inventory entry whose caption equals `name` byte for byte, or -1.
  int FindItem(const std::string& name) const;
  // The file that the game names `name` (a skin, music, a picture, a sound, an icon, the
  // readme), found in the game's folder by the path resolver, as the stage is handed it.
  std::string FindInGameFolder(const std::string& name) const;

  // Session state.
  const std::string& GamePath() const { return m_game_path; }
  // Sets the game path, as given on the command line or chosen to open. A relative path is
  // taken against the process's current directory now, once: it names this file at every
  // later load, replay and undo, wherever the process's current directory is by then.
  void SetGamePath(const std::string& path);
  // The loaded game's folder, absolute and ending in "/": the game's skin, music, media and
  // readme are found there, and the stage is handed them by their full paths. Empty until a
  // game is loaded. The process's current directory never changes.
  const std::string& GameFolder() const { return m_game_folder; }
  const std::string& CurrentNode() const { return m_names.Name(m_current_node); }
  std::int32_t Score() const { return m_score; }
  std::int32_t Maximum() const { return m_maximum; }
  bool ScoreReport() const { return m_score_report; }
  const std::vector<InventoryEntry>& Inventory() const { return m_inventory.Entries(); }
  // The scene: current node, the nodes whose text and buttons are shown, score.
  SceneState Scene() const {
    return {CurrentNode(), m_names.Name(m_shown_node), m_names.Name(m_page_node), m_score};
  }
  const formats::IniFile& GameModel() const { return m_game_model; }
  const formats::IniFile& SkinModel() const { return m_skin_model; }

 private:
  // The scene by the ids of its node names in m_names.
  struct SceneIds {
    NodeNames::Id current = NodeNames::kNone;
    NodeNames::Id shown = NodeNames::kNone;
    NodeNames::Id page = NodeNames::kNone;
    std::int32_t score = 0;

    bool operator==(const SceneIds&) const = default;
  };
  // What a restore replaces besides the scene.
  struct RestoredState {
    std::vector<InventoryEntry> inventory;
    std::int32_t maximum = 0;
    bool score_report = false;
  };
  // The game that a replay or an open left: its file and the game path it was loaded by, so
  // that Undo can load it again, and whether anything had happened in its play-through.
  struct LeftGame {
    std::string found_path;  // the file as the load found it, absolute
    std::string game_file;   // GameFile()
    std::string sha256;      // GameSha256()
    std::string game_path;
    std::string game_path_absolute;
    bool played = false;
  };
  // What Undo needs to step back over one move, restore, replay or open: the scene before it
  // and how the inventory changed. A move only ever uses up one entry and then appends, so it
  // keeps the entry it used up and the count of entries it kept; a restore keeps what it
  // replaced, and a replay or an open also the game it left.
  struct UndoStep {
    SceneIds scene;
    std::size_t kept_entries = 0;
    std::optional<std::pair<std::size_t, InventoryEntry>> used_up;
    std::optional<RestoredState> restored;
    std::optional<LeftGame> left_game;
    std::size_t bytes = 0;  // what the step holds, for the undo list's bound
  };
  SceneIds KeptScene() const { return {m_current_node, m_shown_node, m_page_node, m_score}; }
  // Keeps `step` for Undo and drops the oldest steps past the undo list's bounds (the newest
  // step always stays).
  void KeepUndoStep(UndoStep step);
  // Forgets the moves that Undo could step back over, and the node names that only they named.
  void ForgetMoves();
  // Forgets the node names that neither the scene nor an undo step names any longer.
  void ForgetUnusedNames();
  // Runs `load` (a replay or an open), keeping for Undo the play-through it leaves when the load
  // changed anything, also when it fails halfway.
  void LeavePlayThrough(const std::function<void()>& load);
  // Undo's half of a step that left a game: when `left` is not the game loaded now, checks its
  // file and opens it again (without showing its Start); throws the Polish message of a file
  // gone or changed with nothing changed. Returns whether it opened the game again; a failure
  // once the game is being opened is returned in `failure`.
  bool ReturnToGame(const LeftGame& left, std::exception_ptr& failure);
  // Keeps the play-through in its autosave slot after a command that changed it, when
  // autosaves are on and something has happened since the load. The file is synced at most
  // every kAutosaveSyncInterval. A failure is reported through the stage, once until a write
  // succeeds again; never throws.
  void KeepPlayThrough();
  // The play-through has ended (the end button answered): its moves are forgotten and its
  // autosave, which would only offer the end again, is removed.
  void ForgetFinishedPlayThrough();
  // A game file as read: its model and the digest of its bytes.
  struct GameFileContents {
    formats::IniFile model;
    std::string sha256;
  };

  // Runs one move of the player (`steps`, which fill in the entry they use up) and keeps it
  // for Undo when it changed anything, also when it fails halfway.
  void RecordMove(const std::function<void(UndoStep&)>& steps);
  // One move, by the keys it reads from the current node.
  void Move(const MoveKeys& move, UndoStep& step);
  // The node's text, picture or animation and, with `play_sound`, its sound.
  void ShowTextAndMedia(const std::string& name, bool play_sound);
  // Selects the action page of node `name` of type `type` with its buttons and labels; the
  // item page hands out nothing here.
  void SelectPageOf(const std::string& name, NodeType type);
  // Shows `scene`: all of it when `whole`, else only what differs from the scene shown now.
  void ShowScene(const SceneIds& scene, bool whole);
  // Empties the text box and the picture area.
  void EmptyTextAndMedia();
  // Shows a place without text or picture (an empty shown node) as a node without them is
  // shown: the text box emptied, then filled with no line.
  void ShowEmptyPlace();
  // Replaces the inventory and the stage's list by `entries`, their icons numbered afresh.
  void ShowInventory(std::vector<InventoryEntry> entries);
  // Reads and checks the save at `path` against the loaded game. Nothing when `path` does
  // not exist and `missing_is_none`; throws the Polish message of a save that cannot be used.
  std::optional<PlaySnapshot> ReadSave(const std::string& path, bool missing_is_none) const;
  // Shows `saved` in place of the running play-through.
  void ApplySnapshot(const PlaySnapshot& saved);
  // Writes the play-through into `slot`; throws platform::WriteError when it cannot.
  void WriteSave(SaveSlot slot, platform::Durability durability = platform::Durability::Synced);
  // Adds the item `name` defined in "@Items" to the inventory, with its banner.
  void AddItem(const std::string& name);
  // Shows node `name` alone, as ShowNode describes. Returns true, with its `Jump` in `next`,
  // when it is an item node that passes the player straight on; throws when `name` is one of
  // the item nodes that already passed on in this walk (`passed`, upper-cased names).
  bool EnterNode(const std::string& name, const std::set<std::string>& passed, std::string& next);
  // The node's text lines, `OC` of them but no further than its highest `O_` key.
  std::vector<std::string> CollectLines(const std::string& name) const;
  // Empties the skin model, fills it from the archive at `path` when that file exists, and
  // applies it.
  void LoadSkin(const std::string& path);
  // Empties the inventory and the stage's list.
  void ClearInventory();
  // Load, which forgets the moves before unless `keep_moves` (a replay keeps them for Undo).
  void LoadGame(const std::string& given_path, bool keep_moves);
  // Opens the game file found at `path`, whose contents ReadGameFile has given as `new_game`,
  // and shows its Start; the moves before are forgotten unless `keep_moves`.
  void StartGame(const std::string& path, GameFileContents new_game, bool keep_moves);
  // StartGame without showing Start: the inventory emptied, the skins applied, the game in
  // place with its folder, score, caption, music and readme.
  void OpenGameFile(const std::string& path, GameFileContents new_game);
  // Shows Start, the last thing a load does. When the game is `another_game` than the one
  // before, whatever of the earlier game's scene Start leaves alone (a fast Start its text, a
  // Start of an unknown type its buttons) is emptied, so that every node shown, saved or
  // undone is of this game. A game without Start leaves the screen as it was.
  void ShowStart(bool another_game);
  // Reads the game file at `path` through the script reader and parses it. Throws when it
  // cannot be read or deciphered, or holds neither a "Projekt" nor a "Start" section; changes
  // nothing of the session.
  GameFileContents ReadGameFile(const std::string& path);
  // LoadSkin for the built-in skin: writes it out as "Zazud.ski" in the user's temporary
  // folder when it can, and reads it from memory either way.
  void LoadDefaultSkin();
  // Fills the (empty) skin model from the skin file of a skin archive held in memory; throws
  // what opening the archive throws.
  void ReadSkinArchive(std::vector<std::uint8_t> archive_bytes);

  Stage& m_stage;
  std::vector<std::uint8_t> m_default_skin;
  GameScriptReader m_read_script;
  formats::IniFile m_game_model;
  formats::IniFile m_skin_model;
  // The game path as given, and the file it named then (itself when absolute).
  std::string m_game_path;
  std::string m_game_path_absolute;
  std::string m_game_folder;  // GameFolder()
  // The names of the nodes of this play-through, and the ones of the scene.
  NodeNames m_names;
  NodeNames::Id m_current_node = NodeNames::kNone;
  NodeNames::Id m_shown_node = NodeNames::kNone;  // shown with its text (never a fast node)
  NodeNames::Id m_page_node = NodeNames::kNone;   // the last node that selected its page
  std::int32_t m_score = 0;
  std::int32_t m_maximum = 0;
  bool m_score_report = false;
  InventoryList m_inventory;
  int m_image_count = 0;
  // The loaded game's identity (GameFile, GameSha256), and its file as the load found it.
  std::string m_game_file;
  std::string m_game_sha256;
  std::string m_game_found_path;
  std::deque<UndoStep> m_undo;
  std::size_t m_undo_bytes = 0;  // what the steps of m_undo hold
  bool m_autosave = false;
  // When the autosave was last written synced (none yet: the next write is).
  std::optional<std::chrono::steady_clock::time_point> m_autosave_synced;
  // Whether keeping the play-through failed and was reported, with no write succeeding since.
  bool m_autosave_failing = false;
  // Whether anything happened to the play-through since its game was loaded.
  bool m_played = false;
  // Whether a play-through is open, one that a replay or an open leaves for Undo: from a load
  // until the game is ended (the end button answered, or the end-game command).
  bool m_play_through_open = false;
};

}  // namespace tw::engine
