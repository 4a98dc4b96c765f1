import { useState } from 'react';
import { reportError } from '../../../../core/errorReporting';
import { updateIdea } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { Idea } from '../../../../core/types/idea';
import type { UserProfile } from '../../../../core/types/user';
import { ExecutorCheckList } from './ExecutorCheckList';
import { SaveButton } from './SaveButton';
import { toggledId } from './settingsAccess';
import { useWorkingCopy } from './useWorkingCopy';

/** Which executors may edit the idea's details, tasks and join requests. */
export function EditorPermissionsSection({ idea, candidates }: { idea: Idea; candidates: UserProfile[] }) {
  const { addToast } = useToast();
  const [editorIds, setEditorIds] = useWorkingCopy(idea.id, idea.editorIds ?? []);
  const [isSaving, setIsSaving] = useState(false);

  const handleSaveEditorPermissions = async () => {
    if (isSaving) return;
    setIsSaving(true);
    try {
      await updateIdea(idea.id, { editorIds });
      addToast('Editor permissions updated!', 'success');
    } catch (error) {
      reportError(error, { component: 'IdeaDetailPage', function: 'handleSaveEditorPermissions', context: { ideaId: idea.id } });
      addToast('Failed to save permissions.', 'error');
    } finally {
      setIsSaving(false);
    }
  };

  return (
    <section aria-labelledby="settings-editors">
      <h3 id="settings-editors" className="text-lg font-semibold text-gray-900 dark:text-white">
        Editor Permissions
      </h3>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-400">Editors can modify idea details, manage tasks, and approve join requests.</p>
      <ExecutorCheckList people={candidates} checkedIds={editorIds} onToggle={(id) => setEditorIds((current) => toggledId(current, id))} />
      <SaveButton label="Save Editor Permissions" isSaving={isSaving} onClick={() => void handleSaveEditorPermissions()} />
    </section>
  );
}
