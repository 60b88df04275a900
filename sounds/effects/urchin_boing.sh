# The urchin rolling away: a springy boing.
_sox -n -r 44100 -c 1 -b 16 a.wav synth 0.5 sine 200-500 tremolo 18 40 fade q 0.01 0.5 0.3
finish a.wav -14
