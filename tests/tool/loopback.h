// A raw TCP connection to a server of the tests on 127.0.0.1.
#pragma once

// The connected socket; throws std::runtime_error if it cannot connect. A
// small `receive_buffer` (bytes; 0 keeps the system's) makes a reader that
// lets the server's answers pile up on its side.
int connect_loopback(int port, int receive_buffer = 0);
