#!/usr/bin/env python3
"""Write-protects files for the tests that run in the emulation's user
namespace (tools/emulation.sh), from outside it.

    write-protect.py SOCKET

Setting a file's immutable flag (chattr +i), which the settings tests use to
make a file that even root cannot write, needs CAP_LINUX_IMMUTABLE in the
host's own namespace: inside a user namespace it is refused. This serves
one request a connection on a Unix socket, "+i PATH" or "-i PATH", and
answers "ok" or "error: why". PATH is taken as the asking process sees it
(through /proc/PID/root, so a path inside a Debian root is found too). The
socket's folder is root's alone; only the run that started this asks.
"""
import os
import socket
import subprocess
import sys


def serve(connection):
    pid = connection.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12)
    pid = int.from_bytes(pid[:4], sys.byteorder)
    request = connection.recv(65536).decode('utf-8', 'surrogateescape')
    flag, _, path = request.partition(' ')
    if flag not in ('+i', '-i') or not path.startswith('/'):
        return f'error: not a request: {request!r}'
    done = subprocess.run(['chattr', flag, f'/proc/{pid}/root{path}'], capture_output=True, text=True)
    if done.returncode != 0:
        return f'error: {done.stderr.strip() or "chattr failed"}'
    return 'ok'


def main():
    if len(sys.argv) != 2:
        sys.exit(f'usage: {sys.argv[0]} SOCKET')
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(sys.argv[1])
    server.listen()
    while True:
        connection, _ = server.accept()
        with connection:
            try:
                answer = serve(connection)
            except OSError as error:
                answer = f'error: {error}'
            connection.sendall(answer.encode('utf-8', 'surrogateescape'))


if __name__ == '__main__':
    main()
