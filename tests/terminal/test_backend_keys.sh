# Terminal keys reach the program as the game's codes (extended keys as 0 and the scan code).
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init
term_start 40 25 "$demo"
term_wait_for "Taste 0:."

count=0
expect_key() {  # how the key is sent (keys|type), the key, the codes shown
  count=$((count + 1))
  "term_$1" "$2"
  term_wait_for "Taste $count: $3."
}
while read -r how key codes; do
  expect_key "$how" "$key" "$codes"
done <<'KEYS'
keys F11  0 133
keys F12  0 134
keys S-F1  0 84
keys C-F2  0 95
keys M-F10  0 113
keys C-Up  0 141
keys C-Left  0 115
keys M-Down  0 160
keys S-Up  0 72
keys C-Home  0 119
keys M-a  0 30
keys M-1  0 59
keys M-2  0 60
keys M-3  0 122
keys KPEnter  13
keys BTab  0 15
keys Up  0 72
keys Down  0 80
keys Left  0 75
keys Right  0 77
keys F1  0 59
keys F2  0 60
keys F10  0 68
keys Home  0 71
keys End  0 79
keys PPage  0 73
keys NPage  0 81
keys IC  0 82
keys DC  0 83
keys Enter  13
keys BSpace  8
keys Tab  9
keys Escape  27
type a  97
type Z  90
type ä  132
type Ö  153
type ü  129
type ß  225
type é  130
KEYS
term_pass "extended and ordinary keys"

# Forms of other terminals, and sequences that no terminal of ours knows, which give no key: the
# next key is still number $count + 1.
while IFS='|' read -r hex codes; do
  count=$((count + 1))
  term_bytes $hex
  term_wait_for "Taste $count: ${codes# }."
done <<'BYTES'
1b 5b 31 31 7e | 0 59
1b 5b 5b 42 | 0 60
1b 5b 32 33 24 | 0 135
1b 4f 61 | 0 141
1b 1b 5b 41 | 0 152
1b 4f 4d | 13
1b 4f 71 | 49
1b 5b 39 39 7e 1b 5b 31 3b 39 41 1b 4f 7a 78 | 120
BYTES
# A sequence cut off is dropped once the escape delay is over; what comes later is read on its own.
term_bytes 1b 5b 31 31
sleep 0.3
expect_key type y 121
term_pass "other terminals' forms; unknown sequences dropped"

# Characters that code page 437 lacks are dropped: the next key is still number $count + 1.
term_type "€"
term_type "☺"
expect_key type x 120
term_pass "characters without a code are dropped"

term_keys q
term_wait_exit 0
term_expect_restored
term_pass "ends with the terminal as before"
