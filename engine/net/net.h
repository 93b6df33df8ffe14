// engine/net: asynchronous HTTPS POST for the game. A request carries a raw
// body (or none) or HTML form fields; its completion (status and body, or
// why no answer came) is delivered on the main thread in the frame's host
// callbacks step (3), never from another thread. Certificate and host name
// are always verified, against the CA file of the settings; a request that
// gets no answer ends after a time-out and reports failure. Built on
// libcurl's multi interface, driven from Engine::Frame; no curl type appears
// in these headers.
#pragma once

#include "engine/net/HttpClient.h"
#include "engine/net/NetTypes.h"
