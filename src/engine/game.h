#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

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

  // The loader, in its seventeen steps. Every caller passes the game path.
  void Load(const std::string& path);
  // Shows node `name`; a name that names no node changes nothing.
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
  void BitBtn1Click();          // open: dialog, load, show the main window
  void Zagrajponownie1Click();  // replay
  void Koniecgry1Click();       // end game
  void ReadmeClick();
  void AutorClick();
  void Oprogramie1Click();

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
  // One move: move number 1..4 and the key of its target.
  void Move(int number, const char* target_key);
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
