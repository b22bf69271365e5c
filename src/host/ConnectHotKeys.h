// What a pressed global hot key runs. The hot-key window (the editor aids' frmHotKey) owns the keys;
// for a pressed key it runs the host's entry "Connect.HotKeyCommand" with the key's stem as text,
// which the connection registers for its add-in object and disconnection takes out again.
//
// The stems are those of the catalogue's rows but Clear Immediate Window: the tools run the click
// handler of their Add-Ins menu item (the same launcher), the eighteen re-coder commands go to the
// re-coder dispatcher at the cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Connect;

namespace ConnectHotKeys {

// The 53 stems a hot key can run, in catalogue order.
std::vector<std::string_view> Stems();
// Runs the stem's command on the add-in object; a stem that is not one of them runs nothing.
void RunHotKey(Connect& connect, const std::string& stem);

}  // namespace ConnectHotKeys
