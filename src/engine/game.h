#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/game_rules.h"
#include "engine/inventory_list.h"
#include "engine/stage.h"
#include "formats/cipher.h"
#include "formats/mem_ini_file.h"

namespace tw::engine {

// The session and everything that moves it: loading a game, showing nodes, the moves, the
// inventory and the end of a play-through. Shows things only through the stage. Failures are
// thrown as tw::Error and end the running command with what it has done kept; the caller's
// guard reports them.
class Game {
 public:
  // `stage` must outlive the game. `default_skin` is the built-in skin archive's bytes.
  Game(Stage& stage, std::vector<std::uint8_t> default_skin);

  // The loader, in its seventeen steps. Every caller passes the game path. The file is read,
  // deciphered and parsed first: when that fails (it throws), nothing of the running session
  // has changed. A file found nowhere only empties the inventory. A music file that fails is
  // reported through the stage and the load goes on.
  void Load(const std::string& path);
  // Shows node `name`; a name that names no node changes nothing. A picture, animation or
  // sound that fails is reported through the stage and the node is still shown whole.
  void Dalej(const std::string& name);

  // The eight moves and the item and end buttons.
  void GClick();
  void DClick();
  void LClick();
  void PClick();
  void b1Click();
  void b2Click();
  void b3Click();
  void b4Click();
  void Button1Click();  // BItem
  void Button2Click();  // BEnd

  // Menu commands.
  // Open: the dialog, then the load and the main window shown. A chosen file that is not
  // there or does not load throws with nothing of the running game changed.
  void BitBtn1Click();
  void Zagrajponownie1Click();  // replay
  void Koniecgry1Click();       // end game
  void ReadmeClick();
  void AutorClick();
  void Oprogramie1Click();

  // Where the loader finds `given_path` (step 2): the path to read, or empty when no file
  // exists as given nor beside the executable.
  std::string FindGameFile(const std::string& given_path) const;

  // Index of the last inventory entry whose caption equals `name` byte for byte, or -1.
  int FindItem(const std::string& name) const;

  // Session state.
  const std::string& GamePath() const { return m_game_path; }
  // Sets the game path; a relative path keeps meaning the file it names now, after loads
  // have changed the current directory.
  void SetGamePath(const std::string& path);
  const std::string& CurrentNode() const { return m_current_node; }
  std::int32_t Score() const { return m_score; }
  std::int32_t Maximum() const { return m_maximum; }
  bool ScoreReport() const { return m_score_report; }
  const std::vector<InventoryEntry>& Inventory() const { return m_inventory.Entries(); }
  const formats::TMemIniFile& GameModel() const { return m_game_model; }
  const formats::TMemIniFile& SkinModel() const { return m_skin_model; }

 private:
  // One move, by the keys it reads from the current node.
  void Move(const MoveKeys& move);
  // Adds the item `name` defined in "@Items" to the inventory, with its banner.
  void AddItem(const std::string& name);
  // Shows node `name` as Dalej describes. Returns true, with its `Jump` in `next`, when it is
  // an item node that passes the player straight on; throws when `name` is one of the item
  // nodes that already passed on in this walk (`passed`, upper-cased names).
  bool ShowNode(const std::string& name, const std::set<std::string>& passed, std::string& next);
  // The node's text lines, `OC` of them but no further than its highest `O_` key.
  std::vector<std::string> CollectLines(const std::string& name) const;
  // Empties the skin model, fills it from the archive at `path` when that file exists, and
  // applies it.
  void LoadSkin(const std::string& path);
  // Empties the inventory and the stage's list.
  void ClearInventory();
  // The loader's steps 1, 3 and 8 to 17 for the game file found at `path`, whose contents
  // ReadGameFile has given as `new_game`.
  void StartGame(const std::string& path, formats::TMemIniFile new_game);
  // Reads, deciphers and parses the game file at `path`. Throws when it cannot be read or
  // deciphered, or holds neither a "Projekt" nor a "Start" section; changes nothing of the
  // session.
  formats::TMemIniFile ReadGameFile(const std::string& path);
  // LoadSkin for the built-in skin: writes it out as "Zazud.ski" in the user's temporary
  // folder when it can, and reads it from memory either way.
  void LoadDefaultSkin();
  // Fills the (empty) skin model from the skin file of a skin archive held in memory; throws
  // what opening the archive throws.
  void ReadSkinArchive(std::vector<std::uint8_t> archive_bytes);

  Stage& m_stage;
  std::vector<std::uint8_t> m_default_skin;
  formats::TLb3DES m_des;
  formats::TMemIniFile m_game_model;
  formats::TMemIniFile m_skin_model;
  std::string m_game_path;
  // The current directory (with "/") when the game path was given.
  std::string m_game_path_base;
  std::string m_current_node;
  std::int32_t m_score = 0;
  std::int32_t m_maximum = 0;
  bool m_score_report = false;
  InventoryList m_inventory;
  int m_image_count = 0;
};

}  // namespace tw::engine
