/*
 * Holds the help window's key list as one static array of Polish UTF-8 text pairs and hands it out
 * as a span, so callers read the rows in place and they live for the whole program.
 */
#include "app/windows/key_help.h"

namespace tw::app {
namespace {

// Row order is the order the help window lists them. Several rows other than the Ctrl+Z row also
// describe what Ctrl+Z undoes, so a change to undo means checking those texts too. Non-ASCII
// symbols are written as universal character names, while Polish letters sit directly in the UTF-8
// literals.
constexpr KeyHelp kKeys[] = {
    {"1, 2, 3, 4", "wybiera odpowiedź o tym numerze"},
    {"\u2191 \u2193 \u2190 \u2192 (strzałki)", "idzie w tym kierunku"},
    {"Enter",
     "po podniesieniu przedmiotu idzie dalej; na końcu gry pokazuje wynik i pyta o nową grę"},
    {"F10, Shift+F10, klawisz Menu",
     "otwiera menu; strzałki i Enter albo podkreślona litera wybierają polecenie, Esc je zamyka"},
    {"F1", "otwiera to okno pomocy (także w oknie powitalnym)"},
    {"Ctrl+O", "otwiera plik z grą; Ctrl+Z wraca do opuszczonej gry"},
    {"Ctrl+P", "zaczyna tę samą grę od początku; Ctrl+Z wraca do przerwanej rozgrywki"},
    {"Ctrl+S", "kończy grę i wraca do okna powitalnego"},
    {"Ctrl+A", "pokazuje informacje o grze i jej autorze"},
    {"Ctrl+R", "pokazuje plik Readme gry (gdy gra go ma)"},
    {"F5", "zapisuje grę w miejscu, w którym jesteś (każda gra ma jeden taki zapis)"},
    {"F9", "wraca do zapisanej gry: do zapisanego miejsca, z jego punktami i przedmiotami"},
    {"Ctrl+Z",
     "cofa ostatni ruch, wczytanie zapisu, nową grę albo otwarcie innej gry; ruch po ruchu "
     "można cofnąć się aż do początku gry"},
    {"Ctrl++, Ctrl+=",
     "powiększa okno gry: 125, 150, 200, 250, 300 % jego wielkości, o ile zmieści się na ekranie"},
    {"Ctrl+-", "zmniejsza okno gry"},
    {"Ctrl+0", "przywraca oknu gry jego własną wielkość (100 %)"},
    {"F11",
     "pełny ekran: okno gry tak duże, jak się zmieści, na czarnym tle; F11 albo Esc wraca do okna"},
    {"F7, F8", "ścisza, pogłaśnia muzykę (co 10 %)"},
    {"Shift+F7, Shift+F8", "ścisza, pogłaśnia dźwięki (co 10 %)"},
    {"Ctrl+M", "wycisza muzykę i dźwięki; ponowne naciśnięcie przywraca dźwięk"},
    {"F2", "powtarza tekst bieżącego miejsca i możliwe ruchy (czytnikowi ekranu i mową programu)"},
    {"F3", "odczytuje inwentarz z opisami przedmiotów i przenosi do niego fokus"},
    {"Ctrl+T", "włącza i wyłącza mowę programu (czyta każde miejsce, ruchy i komunikaty)"},
    {"Ctrl+], Ctrl+[", "mowa szybciej, mowa wolniej"},
    {"Ctrl+Shift+T", "następny głos mowy"},
    {"Ctrl+H",
     "otwiera historię gry: teksty miejsc, wybrane ruchy, komunikaty i wynik; można ją "
     "skopiować, zapisać jako plik tekstowy i powiększyć czcionkę"},
    {"Esc",
     "zamyka okno pomocy, okno Readme, historię gry, informacje o grze i okno "
     "\u201eO programie\u201d"},
    {"Alt+F4",
     "zamyka okno; zamknięcie okna gry albo okna powitalnego kończy program, innych okien nie"},
    {"Tab, Shift+Tab, spacja, Enter",
     "przechodzą między przyciskami (w oknie gry: ruchy, inwentarz, przycisk menu) i naciskają "
     "wybrany"},
};

}  // namespace

// The array converts to a span of its full length, so adding a row needs no count changed
// anywhere.
std::span<const KeyHelp> KeyTable() {
  return kKeys;
}

}  // namespace tw::app
