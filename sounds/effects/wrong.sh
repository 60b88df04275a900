# A gentle "not this one" boop: two soft falling notes, low and round, never a buzz.
tone a.wav 0.18 392-370 sine 0.14
tone b.wav 0.30 330-294 sine 0.26
silence gap.wav 0.04
join j.wav a.wav gap.wav b.wav
shape wrong.wav j.wav lowpass 1200 pad 0 0.35 reverb 15
finish wrong.wav
