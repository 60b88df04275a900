# Munching: three soft crunchy bites, muffled noise bursts with a low "nom" under each.
for i in 1 2 3; do
  noise n$i.wav 0.10 brownnoise 0.004 0.085
  shape c$i.wav n$i.wav bandpass 900 1.2q
  tone m$i.wav 0.10 190-150 sine 0.09
  mixdown b$i.wav c$i.wav m$i.wav
done
silence gap.wav 0.07
join munch.wav b1.wav gap.wav b2.wav gap.wav b3.wav
finish munch.wav
