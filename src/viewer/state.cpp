// state.cpp - the viewer's state record.
#include "viewer/state.h"

#include "platform/files.h"

ViewerState V;

void viewer_reset() {
    // A run that ended inside a tag word's viewer run left the outer
    // documents with it.
    if (V.fd_in) stream_close(V.fd_in);
    for (Stream* s : V.outer_docs)
        if (s) stream_close(s);
    V = ViewerState();
}
