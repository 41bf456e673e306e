// state.cpp - the viewer's state record.
#include "viewer/state.h"

#include "platform/files.h"

ViewerState V;

void viewer_reset() {
    if (V.fd_in) stream_close(V.fd_in);
    V = ViewerState();
}
