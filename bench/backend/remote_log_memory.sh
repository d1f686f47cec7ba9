#!/usr/bin/env bash
# Soak: the peak memory of zarnok-backend while 80 clients post 6 MB remote-log bodies at once, half with a
# Content-Length and half chunked. Prints the server's peak resident set (VmHWM) before and after.
# Usage: bench/backend/remote_log_memory.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
printf '%s\n' 0123456789abcdef0123456789abcdef >"$work/auth.key"
chmod 600 "$work/auth.key"
"$build/servers/backend/zarnok-backend" --port 0 --data "$work/data" --auth-key-file "$work/auth.key" \
	>"$work/out" 2>/dev/null &
server=$!
for _ in $(seq 100); do
	grep -q listening "$work/out" 2>/dev/null && break
	sleep 0.1
done
port=$(sed -n 's/.*127.0.0.1:\([0-9]*\).*/\1/p' "$work/out" | head -n 1)
peak() { sed -n 's/VmHWM:[[:space:]]*//p' "/proc/$server/status"; }
echo "remote-log soak: port $port, peak before: $(peak)"
python3 - "$port" <<'PY'
import json, socket, sys, threading
port = int(sys.argv[1])
body = json.dumps({"Messages": [{"Message": "m" * (6 * 1024 * 1024 - 64), "PlayerId": "soak"}]}).encode()
statuses = []
def post(index):
    connection = socket.create_connection(("127.0.0.1", port))
    chunked = index % 2 == 1
    head = "POST /WriteLog.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    head += "Transfer-Encoding: chunked\r\n\r\n" if chunked else "Content-Length: %d\r\n\r\n" % len(body)
    try:
        connection.sendall(head.encode())
        for start in range(0, len(body), 65536):
            part = body[start:start + 65536]
            connection.sendall(b"%x\r\n%s\r\n" % (len(part), part) if chunked else part)
        if chunked:
            connection.sendall(b"0\r\n\r\n")
    except OSError:
        pass
    try:
        statuses.append(connection.recv(64).split(b" ")[1].decode())
    except (OSError, IndexError):
        statuses.append("closed")
    connection.close()
threads = [threading.Thread(target=post, args=(index,)) for index in range(80)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
print("remote-log soak: answers", {status: statuses.count(status) for status in sorted(set(statuses))})
PY
echo "remote-log soak: peak after: $(peak)"
