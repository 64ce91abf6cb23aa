/* Loaded before a program's own libraries (LD_PRELOAD): its start-up code sends the process
 * SIGTERM, as a `kill` in the moment the libraries start up would. Programs the process starts
 * later do not load it again. */
#include <signal.h>
#include <stdlib.h>

__attribute__((constructor)) static void SignalAtLoad(void)
{
    unsetenv("LD_PRELOAD");
    raise(SIGTERM);
}
