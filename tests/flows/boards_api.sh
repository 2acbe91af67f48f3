# Shared by the race-history checks: form posts to the development server as a client makes
# them, and a login through the development outbox. Sourced, not run.
post() {  # path, form fields...; prints the reply
  local path=$1
  shift
  local args=()
  for field in "$@"; do args+=(--data-urlencode "$field"); done
  curl -sS --cacert "$root/var/server.crt" "${args[@]}" "$server$path"
}
expect_ok() {  # what, reply
  echo "$2" | grep -q '"status": *1' || fail "$1: $2"
}
field() {  # name, reply
  echo "$2" | sed -n "s/.*\"$1\": *\"\\([^\"]*\\)\".*/\\1/p"
}
code_for() {  # phone
  curl -sS --cacert "$root/var/server.crt" "$server/dev/outbox?to=$1" |
    sed -n 's/.*"latest_code": *"\([0-9]*\)".*/\1/p'
}
verify() {  # phone; prints the login key
  local reply
  reply=$(post /beforeauth/verify_otp "phone=$1" "otp=$(code_for "$1")")
  expect_ok "verify_otp $1" "$reply"
  field auth_key "$reply"
}
