#pragma once
// The call that lets queued window events run inside long loops. Without a
// window system it does nothing; the application installs its own hook.

namespace tamsel {

using YieldHook = void (*)();

// Installs the hook (nullptr restores the no-op).
void SetYieldHook(YieldHook hook);

// Lets queued window events run, through the installed hook.
void YieldToEvents();

}  // namespace tamsel
