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

# Characters that code page 437 lacks are dropped: the next key is still number $count + 1.
term_type "€"
term_type "☺"
expect_key type x 120
term_pass "characters without a code are dropped"

term_keys q
term_wait_exit 0
term_expect_restored
term_pass "ends with the terminal as before"
