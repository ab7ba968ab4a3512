#pragma once

// A password field tells assistive technology (a screen reader, or any program on the session's
// accessibility bus) its name, place and state, never its text: Qt Quick's own interface for a text
// input hands out what was typed even when the field shows only dots.
// The main form installs it when its views' host is set, after the engine has loaded Qt Quick (whose
// own factory would otherwise be asked first); installing again is harmless. The interface is chosen
// when a field is first asked for.
void InstalarSenhaAcessivel();
