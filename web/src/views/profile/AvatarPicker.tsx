import { resolveAvatarUrl } from '../../core/avatarUrl';
import { AVATAR_SEEDS, avatarChoiceUrl } from './avatarChoices';

export interface AvatarPickerProps {
  /** The address chosen in the form. */
  selected: string;
  onSelect: (url: string) => void;
}

/** The ten characters as buttons; choosing one only changes the form. */
export function AvatarPicker({ selected, onSelect }: AvatarPickerProps) {
  return (
    <fieldset>
      <legend className="mb-2 block text-sm font-medium text-gray-700 dark:text-gray-200">Choose Your Avatar</legend>
      <div className="grid grid-cols-5 gap-3">
        {AVATAR_SEEDS.map((seed) => {
          const url = avatarChoiceUrl(seed);
          const chosen = url === selected;
          return (
            <button
              key={seed}
              type="button"
              aria-label={seed}
              aria-pressed={chosen}
              title={seed}
              onClick={() => onSelect(url)}
              className={`overflow-hidden rounded-full border-4 bg-gray-100 transition hover:scale-105 focus:ring-2 focus:ring-cyan-500 focus:outline-none dark:bg-gray-700 ${
                chosen ? 'border-cyan-500' : 'border-transparent'
              }`}
            >
              <img src={resolveAvatarUrl(url)} alt="" className="h-full w-full" />
            </button>
          );
        })}
      </div>
    </fieldset>
  );
}
